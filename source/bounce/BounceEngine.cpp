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
    request.soundName = name.trim().isNotEmpty() ? name : juce::String ("Default");
    request.note = juce::jlimit (0, 127, note);

    const auto rate = processor.getSampleRate();
    request.sampleRate = std::isfinite (rate) && rate >= 8000.0 && rate <= 384000.0 ? rate : usualSampleRate;

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            request.values.emplace_back (ranged->getParameterID(), PlainValue::of (*ranged));

    return request;
}

juce::String BounceEngine::fileNameFor (const Request& request)
{
    return SampleFile::fileNamePart (request.soundName) + " - " + juce::MidiMessage::getMidiNoteName (request.note, true, true, 3)
           + SampleFile::extension (request.format);
}

bool BounceEngine::start (Request newRequest)
{
    if (status.load() == State::rendering || isThreadRunning())
        return false;

    request = std::move (newRequest);
    progress = 0.0f;
    status = State::rendering;
    ended.reset();

    if (! startThread (juce::Thread::Priority::low))
    {
        finish (State::failed, {}, "Could not start the bounce", {});
        return false;
    }

    return true;
}

juce::File BounceEngine::getFile() const
{
    const juce::ScopedLock lock (resultLock);
    return resultFile;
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

void BounceEngine::run()
{
    if (! SampleFile::isAvailable (request.format))
    {
        finish (State::failed, {}, "This build writes WAV files only", {});
        return;
    }

    RenderSettings settings;
    settings.sampleRate = request.sampleRate;
    settings.lengthSeconds = lengthLimitSeconds;

    const Renderer renderer (settings, [this] (double share)
                             {
                                 progress = static_cast<float> (share);

                                 if (blockSeam)
                                     blockSeam();

                                 return ! threadShouldExit();
                             });

    const Sound sound { request.soundName, -1, nullptr, request.values };
    auto audio = renderer.renderNote (sound, request.note);

    if (threadShouldExit())
    {
        finish (State::failed, {}, "Bounce stopped", {});
        return;
    }

    const auto target = request.folder.getChildFile (fileNameFor (request));

    if (target.isDirectory())
    {
        finish (State::failed, {}, "Cannot write " + target.getFullPathName() + ": a folder has that name", {});
        return;
    }

    if (request.folder == juce::File() || ! request.folder.createDirectory())
    {
        finish (State::failed, {}, "Cannot make the folder " + request.folder.getFullPathName(), {});
        return;
    }

    if (! SampleFile::write (target, audio, request.sampleRate, request.format, request.bitDepth, request.note))
    {
        finish (State::failed, {}, "Cannot write " + target.getFullPathName() + " (disk full or read-only?)", {});
        return;
    }

    progress = 1.0f;
    finish (State::done, target, {}, std::move (audio));
}

void BounceEngine::finish (State result, const juce::File& file, const juce::String& error, juce::AudioBuffer<float> audio)
{
    {
        const juce::ScopedLock lock (resultLock);
        resultFile = file;
        resultError = error;

        if (result == State::done)
            resultAudio = std::move (audio);
    }

    status = result;
    ended.signal();
}
