#pragma once

#include "processor/BrumoraAudioProcessor.h"

#include <vector>

// Sets a parameter the way a host does: the normalised form of the plain value.
inline void setPlainValue (juce::AudioProcessor& processor, const juce::String& id, float plainValue)
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && ranged->getParameterID() == id)
            ranged->setValueNotifyingHost (ranged->convertTo0to1 (plainValue));
}

// A note-on for the engine driver: sample position from the start of the
// render and the host's note number.
struct NoteStart
{
    int position;
    int note;
};

// Drives a voice engine on its own, the way the processor's block frame does:
// host notes raised two octaves, each acting at its own sample. The processor
// lends its parameters.
template <typename Engine>
class EngineDriver
{
public:
    EngineDriver (double sampleRateToUse, int blockSizeToUse, juce::int64 seed = 808)
        : sampleRate (sampleRateToUse),
          blockSize (blockSizeToUse),
          engine (processor.getVoiceParameters())
    {
        engine.prepare (sampleRate);
        engine.seedRandom (seed);
    }

    void set (const juce::String& id, float plainValue) { setPlainValue (processor, id, plainValue); }

    std::vector<float> render (int numSamples, const std::vector<NoteStart>& notes)
    {
        std::vector<float> out;
        out.reserve (static_cast<size_t> (numSamples));
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer events;

        for (int done = 0; done < numSamples; done += blockSize)
        {
            const auto n = juce::jmin (blockSize, numSamples - done);
            buffer.setSize (2, n, false, false, true);
            events.clear();

            for (const auto& note : notes)
            {
                if (note.position >= done && note.position < done + n)
                {
                    const auto raised = juce::jmin (note.note + 24, 127);
                    events.addEvent (juce::MidiMessage::noteOn (1, raised, static_cast<juce::uint8> (100)), note.position - done);
                }
            }

            engine.render (buffer, events, lastNoteNumber);

            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
        }

        return out;
    }

    // Renders any MIDI (positions from the start of the render) in blocks,
    // each event delivered in the block that holds it, as a host would.
    std::vector<float> renderMidi (int numSamples, const juce::MidiBuffer& midi)
    {
        std::vector<float> out;
        out.reserve (static_cast<size_t> (numSamples));
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer blockEvents;

        for (int done = 0; done < numSamples; done += blockSize)
        {
            const auto n = juce::jmin (blockSize, numSamples - done);
            buffer.setSize (2, n, false, false, true);
            blockEvents.clear();
            blockEvents.addEvents (midi, done, n, -done);
            engine.render (buffer, blockEvents, lastNoteNumber);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
        }

        return out;
    }

    // Renders one block of the buffer's size (for benchmarks), starting the
    // given engine note at its first sample when noteNumber is not negative.
    void renderBlock (juce::AudioBuffer<float>& buffer, int noteNumber = -1)
    {
        events.clear();

        if (noteNumber >= 0)
            events.addEvent (juce::MidiMessage::noteOn (1, noteNumber, static_cast<juce::uint8> (100)), 0);

        engine.render (buffer, events, lastNoteNumber);
    }

    BrumoraAudioProcessor processor;
    double sampleRate;
    int blockSize;

private:
    Engine engine;
    std::atomic<int> lastNoteNumber { 60 };
    juce::MidiBuffer events;
};
