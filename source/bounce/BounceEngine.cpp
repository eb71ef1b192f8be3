/*
 * Renders one request on its own thread and keeps the result for the message thread. requestFor
 * snapshots a processor's preset name, note, rate and ranged parameters as plain values. start
 * stores that request and launches run, which renders through a Renderer, encodes the whole file
 * into memory and hands the outcome to finish. finish stores the error, bytes and audio under
 * resultLock before it sets status and signals ended, so a caller that sees done, or whose wait
 * returns, finds the results already in place. writeTo only copies those finished bytes to disk.
 */
#include "BounceEngine.h"

#include "Renderer.h"

#include "processor/BrumoraAudioProcessor.h"
#include "processor/PlainValue.h"

namespace
{
constexpr double usualSampleRate = 48000.0;
} // namespace

BounceEngine::BounceEngine()
    : juce::Thread ("Brumora bounce")
{
    // The event is manual-reset, so it stays signalled until start resets it; waitUntilDone before
    // any bounce returns true at once.
    ended.signal();
}

BounceEngine::~BounceEngine()
{
    // The render checks after every block, so a closing window waits a block at most.
    stopThread (10000);
}

BounceEngine::Request BounceEngine::requestFor (const BrumoraAudioProcessor& processor, int note)
{
    Request request;
    const auto name = processor.getCurrentPresetName();
    // Only the emptiness test trims: "  " becomes "Default", but " Pad " keeps its spaces.
    request.soundName = name.trim().isNotEmpty() ? name : juce::String ("Default");
    request.note = juce::jlimit (0, 127, note);

    const auto rate = processor.getSampleRate();
    // NaN, 0 or any rate outside 8 kHz to 384 kHz falls back to 48 kHz.
    request.sampleRate = std::isfinite (rate) && rate >= 8000.0 && rate <= 384000.0 ? rate : usualSampleRate;

    // Non-ranged parameters are skipped; the values are plain, so createProcessor maps them back
    // through each parameter's own range.
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            request.values.emplace_back (ranged->getParameterID(), PlainValue::of (*ranged));

    return request;
}

bool BounceEngine::start (Request newRequest)
{
    // A finished bounce's thread may still be returning: it is only waited for.
    if (status.load() == State::rendering || ! waitForThreadToExit (10000))
        return false;

    // The request is written only here, while no thread runs, and read only by run.
    request = std::move (newRequest);
    progress = 0.0f;
    status = State::rendering;
    // Reset after status is set, so waiters block until finish signals again.
    ended.reset();

    if (! startThread (juce::Thread::Priority::low))
    {
        // Without this, status would stay rendering and waiters would never be released.
        finish (State::failed, "Could not start the bounce", {}, {});
        return false;
    }

    return true;
}

void BounceEngine::stop()
{
    // This sets threadShouldExit, which the render's callback checks after every block; run then
    // ends as failed with "Bounce stopped".
    stopThread (10000);
}

juce::String BounceEngine::getError() const
{
    const juce::ScopedLock lock (resultLock);
    return resultError;
}

juce::AudioBuffer<float> BounceEngine::getAudio() const
{
    const juce::ScopedLock lock (resultLock);
    return resultAudio;
}

bool BounceEngine::waitUntilDone (int milliseconds) const
{
    return ended.wait (milliseconds);
}

juce::Result BounceEngine::writeTo (const juce::File& target) const
{
    // The lock is held through the write, so a bounce finishing meanwhile cannot replace
    // resultBytes mid-write.
    const juce::ScopedLock lock (resultLock);
    const auto folder = target.getParentDirectory();

    if (status.load() != State::done || resultBytes.isEmpty())
        return juce::Result::fail ("Nothing bounced yet");

    if (target.isDirectory())
        return juce::Result::fail ("Cannot write " + target.getFullPathName() + ": a folder has that name");

    // A default-constructed File has an empty path and is refused here.
    if (target == juce::File() || ! folder.createDirectory())
        return juce::Result::fail ("Cannot make the folder " + folder.getFullPathName());

    if (! SampleFile::writeEncoded (target, resultBytes))
        return juce::Result::fail ("Cannot write " + target.getFullPathName() + " (disk full or read-only?)");

    return juce::Result::ok();
}

void BounceEngine::run()
{
    // A format this build cannot write fails before any rendering is spent.
    if (! SampleFile::isAvailable (request.format))
    {
        finish (State::failed, "This build writes WAV files only", {}, {});
        return;
    }

    RenderSettings settings;
    settings.sampleRate = request.sampleRate;
    // The render stops sooner once the note is quiet; this ceiling is also progress's denominator,
    // so a short note jumps to 1 when it finishes.
    settings.lengthSeconds = RenderSettings::longestOneShotSeconds; // the renderer's own limit

    const Renderer renderer (settings, [this] (double share)
                             {
                                 // Runs on the bounce thread after each block; progress is atomic
                                 // so the window can poll it.
                                 progress = static_cast<float> (share);

                                 if (blockSeam)
                                     blockSeam();

                                 // Returning false ends the render after this block.
                                 return ! threadShouldExit();
                             });

    // With factoryRow -1 and no preset element, createProcessor applies no preset, and
    // request.values alone shape the sound.
    const Sound sound { request.soundName, -1, nullptr, request.values };
    auto audio = renderer.renderNote (sound, request.note);

    // render merely returns a shortened buffer when stopped, so this check keeps a cut-short note
    // from being encoded.
    if (threadShouldExit())
    {
        finish (State::failed, "Bounce stopped", {}, {});
        return;
    }

    juce::MemoryBlock encoded;

    // Fails, for example, for FLAC at 32 bits, a depth the format does not offer.
    if (! SampleFile::encode (encoded, audio, request.sampleRate, request.format, request.bitDepth, request.note))
    {
        finish (State::failed, "Cannot encode the bounce", {}, {});
        return;
    }

    progress = 1.0f;
    finish (State::done, {}, std::move (audio), std::move (encoded));
}

void BounceEngine::finish (State result, const juce::String& error, juce::AudioBuffer<float> audio, juce::MemoryBlock encoded)
{
    {
        const juce::ScopedLock lock (resultLock);
        resultError = error;
        // Failures pass empty bytes, clearing resultBytes so writeTo refuses; resultAudio keeps
        // the last successful bounce.
        resultBytes = std::move (encoded);

        if (result == State::done)
            resultAudio = std::move (audio);
    }

    // Set only after the results are stored and before the signal, so observers never see done
    // without them.
    status = result;
    ended.signal();
}
