#include "ProcessorHarness.h"
#include "TestSupport.h"
#include "editor/BrumoraAudioProcessorEditor.h"
#include "presets/PresetParameters.h"

#include <gtest/gtest.h>

#include <thread>

// What hosts do around the sound: open the window mid-playback, render
// offline, change the sample rate, bypass, ask how long the tail is.
namespace
{
std::vector<float> renderWithSeed (ProcessorHarness& harness, int numSamples, const std::vector<NoteEvent>& events)
{
    harness.processor.seedRandomGenerators (11);
    return harness.render (numSamples, events);
}

void setNoisyStages (ProcessorHarness& harness)
{
    for (const auto& [id, value] : { std::pair { "grit", 0.8f }, { "dark", 0.5f }, { "crush", 0.3f }, { "punch", 0.6f }, { "boost", 1.5f } })
        harness.set (id, value);
}

bool allFinite (const std::vector<float>& samples)
{
    return std::all_of (samples.begin(), samples.end(), [] (float s)
                        {
                            return std::isfinite (s);
                        });
}
} // namespace

// The framework holds its editor lock while it builds the window; a block
// running meanwhile must not wait for it.
TEST (HostLifecycle, OpeningTheWindowNeverStallsTheAudioThread)
{
    ProcessorHarness harness;
    std::thread audioThread;
    juce::WaitableEvent blockDone;
    bool blockReturned = false;

    BrumoraAudioProcessorEditor::constructionSeam = [&]
    {
        audioThread = std::thread ([&]
                                   {
                                       juce::AudioBuffer<float> buffer (2, 512);
                                       juce::MidiBuffer midi;
                                       midi.addEvent (juce::MidiMessage::noteOn (1, 36, static_cast<juce::uint8> (100)), 0);
                                       harness.processor.processBlock (buffer, midi);
                                       blockDone.signal();
                                   });
        blockReturned = blockDone.wait (5000);
    };

    std::unique_ptr<juce::AudioProcessorEditor> editor (harness.processor.createEditorIfNeeded());
    BrumoraAudioProcessorEditor::constructionSeam = nullptr;
    audioThread.join();

    EXPECT_TRUE (blockReturned);
    EXPECT_TRUE (harness.processor.getEditorBridge().isAttached());
    editor.reset();
    EXPECT_FALSE (harness.processor.getEditorBridge().isAttached());
}

// A bounce with the window open and the test note repeating renders exactly
// what it renders with the window closed.
TEST (HostLifecycle, OfflineRenderIgnoresTheWindow)
{
    const std::vector<NoteEvent> events { { 0, true, 36 }, { 30000, true, 41 } };
    const auto renderOffline = [&] (bool withWindow)
    {
        ProcessorHarness harness;
        harness.processor.setNonRealtime (true);
        harness.processor.seedRandomGenerators (5);
        std::unique_ptr<BrumoraAudioProcessorEditor> editor;

        if (withWindow)
        {
            editor.reset (dynamic_cast<BrumoraAudioProcessorEditor*> (harness.processor.createEditorIfNeeded()));
            editor->test.startTest();
            editor->presets.factoryPresetBox.setSelectedId (3, juce::sendNotificationSync);
        }
        else
        {
            PresetParameters::applyFactoryPreset (harness.processor, 2);
        }

        std::vector<float> out;

        for (int block = 0; block < 12; ++block)
        {
            std::vector<NoteEvent> local;

            for (const auto& e : events)
                if (e.position >= block * 4800 && e.position < (block + 1) * 4800)
                    local.push_back ({ e.position - block * 4800, e.on, e.note });

            const auto part = harness.render (4800, local);
            out.insert (out.end(), part.begin(), part.end());

            if (withWindow)
                TestSupport::runMessageLoopFor (110); // the test's one-second timer fires meanwhile
        }

        return out;
    };

    EXPECT_EQ (renderOffline (true), renderOffline (false));
}

// A project started at one rate and played at another sounds as if it had
// always run at the new rate.
TEST (HostLifecycle, RateChangeLeavesNoTraceOfTheOldRate)
{
    ProcessorHarness changed (44100.0, 512);
    setNoisyStages (changed);
    renderWithSeed (changed, 30000, { { 0, true, 36 }, { 20000, true, 43 } });
    changed.processor.setRateAndBufferSizeDetails (96000.0, 512);
    changed.processor.prepareToPlay (96000.0, 512);

    ProcessorHarness fresh (96000.0, 512);
    setNoisyStages (fresh);

    const std::vector<NoteEvent> events { { 100, true, 38 } };
    EXPECT_EQ (renderWithSeed (changed, 48000, events), renderWithSeed (fresh, 48000, events));
}

// Bypassed, the output is silent but the voice keeps time, so the sound
// comes back exactly where an unbypassed voice would be.
TEST (HostLifecycle, BypassSilencesButKeepsTime)
{
    ProcessorHarness plain;
    const auto expected = renderWithSeed (plain, 512 * 30, { { 0, true, 36 } });

    ProcessorHarness bypassed;
    bypassed.processor.seedRandomGenerators (11);
    juce::AudioBuffer<float> buffer (2, 512);
    std::vector<float> out;

    for (int block = 0; block < 30; ++block)
    {
        juce::MidiBuffer midi;

        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36, static_cast<juce::uint8> (100)), 0);

        if (block < 10)
            bypassed.processor.processBlockBypassed (buffer, midi);
        else
            bypassed.processor.processBlock (buffer, midi);

        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
    }

    EXPECT_TRUE (std::all_of (out.begin(), out.begin() + 5120, [] (float s)
                              {
                                  return s == 0.0f;
                              }));
    EXPECT_TRUE (std::equal (out.begin() + 5120, out.end(), expected.begin() + 5120));
}

// Hosts end exports and pause idle instruments by the tail length: it covers
// every sample a note leaves above the last bit of 16-bit audio, and no more
// than a few times that.
TEST (HostLifecycle, TailLengthCoversTheAudibleNote)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, float>> settings;
    };

    const Case cases[] = {
        { "defaults", {} },
        { "short and dry", { { "decay", 0.1f }, { "sust", 0.0f }, { "rel", 0.0f }, { "fade", 1.0f } } },
        { "long and loud", { { "rel", 5.0f }, { "fade", 0.0f }, { "sust", 4.0f }, { "gain", 4.0f }, { "boost", 4.0f } } },
        { "slowed down", { { "spdOn", 1.0f }, { "speed", 0.1f }, { "rel", 2.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorHarness harness;

        for (const auto& [id, value] : c.settings)
            harness.set (id, value);

        const auto tail = harness.processor.getTailLengthSeconds();
        EXPECT_GT (tail, 0.0);
        EXPECT_LE (tail, 30.0);

        const auto out = harness.render (static_cast<int> (48000 * 32), { { 0, true, 36 } });
        const auto lastAudible = std::find_if (out.rbegin(), out.rend(), [] (float s)
                                               {
                                                   return std::abs (s) > 1.6e-5f;
                                               });
        const auto audibleSeconds = static_cast<double> (out.rend() - lastAudible) / 48000.0;

        EXPECT_GE (tail, audibleSeconds);
        EXPECT_LE (tail, juce::jmin (30.0, juce::jmax (1.0, 4.0 * audibleSeconds)));
    }
}

// A block before the host prepares (a preset chosen first readies the engine)
// plays a usable note, never NaN.
TEST (HostLifecycle, BlockBeforePrepareIsFinite)
{
    BrumoraAudioProcessor processor;
    processor.engineReady = true;
    juce::AudioBuffer<float> buffer (2, 512);
    std::vector<float> out;

    for (int block = 0; block < 20; ++block)
    {
        juce::MidiBuffer midi;

        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36, static_cast<juce::uint8> (100)), 0);

        processor.processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
    }

    EXPECT_TRUE (allFinite (out));
    EXPECT_GT (*std::max_element (out.begin(), out.end()), 0.1f);
}
