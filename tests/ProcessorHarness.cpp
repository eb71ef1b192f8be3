/*
 * Drives one BrumoraPlugin the way a host would, so tests can set parameters by ID and collect one
 * channel of rendered audio. The constructor points the preset store and window settings at the
 * harness's own temporary folder before preparing, and the destructor deletes that folder. render
 * cuts a request into blocks and delivers each note event in the block that holds its position.
 */
#include "ProcessorHarness.h"

ProcessorHarness::ProcessorHarness (double rate, int block, int channels)
    : sampleRate (rate),
      blockSize (block),
      numChannels (channels)
{
    // presetFolder is declared before processor, so its path is settled before this body sends the
    // stores there.
    processor.getPresetStore().setFolder (presetFolder.getFile());
    processor.getWindowSettings().setFile (presetFolder.getFile().getChildFile ("window.settings"));
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

ProcessorHarness::~ProcessorHarness()
{
    presetFolder.getFile().deleteRecursively();
}

// Linear search over the host-ordered parameters that returns the first ranged one with this ID;
// an unknown ID throws, so a misspelt ID fails the test instead of returning a dangling reference.
juce::RangedAudioParameter& ProcessorHarness::parameter (const juce::String& id)
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && ranged->getParameterID() == id)
            return *ranged;

    throw std::invalid_argument ("no parameter " + id.toStdString());
}

void ProcessorHarness::set (const juce::String& id, float plainValue)
{
    auto& p = parameter (id);
    p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
}

std::vector<float> ProcessorHarness::render (int numSamples, const std::vector<NoteEvent>& events, int channel)
{
    std::vector<float> out;
    out.reserve (static_cast<size_t> (numSamples));

    juce::AudioBuffer<float> buffer (numChannels, juce::jmax (1, blockSize));
    juce::MidiBuffer midi;

    // With numSamples 0 the loop still runs once: n is 0, processBlock receives an empty buffer,
    // and done becomes 1, which ends the loop.
    for (int done = 0; done < numSamples || (numSamples == 0 && done == 0);)
    {
        const auto n = juce::jmin (blockSize, numSamples - done);
        buffer.setSize (numChannels, n, false, false, true);
        midi.clear();

        for (const auto& e : events)
        {
            // Example with blockSize 512: an event at position 600 arrives in the second block
            // (done 512) at offset 88; positions below 0 or from numSamples on are never
            // delivered.
            const auto local = e.position - done;

            if (local >= 0 && local < n)
                midi.addEvent (e.on ? juce::MidiMessage::noteOn (1, e.note, static_cast<juce::uint8> (e.velocity))
                                    : juce::MidiMessage::noteOff (1, e.note, static_cast<juce::uint8> (e.velocity)),
                               local);
        }

        processor.processBlock (buffer, midi);

        for (int i = 0; i < n; ++i)
            out.push_back (channel < buffer.getNumChannels() ? buffer.getSample (channel, i) : 0.0f);

        done += juce::jmax (n, 1);
    }

    return out;
}
