/*
 * Shares one processor, prepared once, across every input a fuzz target feeds, and checks the
 * parameters and the rendered block after each call. State left by one input carries into the
 * next, since the processor is never rebuilt.
 */
#pragma once

#include "processor/BrumoraAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>

// What every fuzz target checks after feeding its input: each parameter
// inside its range, and a rendered block finite and within the ceiling.
namespace FuzzSupport
{
inline BrumoraAudioProcessor& processor()
{
    // Declared before the processor, so as function-local statics it is constructed first and
    // destroyed last.
    static juce::ScopedJuceInitialiser_GUI juceInitialiser;
    static BrumoraAudioProcessor instance;
    // The lambda runs only on the first call, so prepareToPlay at 48 kHz with 512-sample blocks
    // happens once per process.
    static const bool prepared = []
    {
        instance.prepareToPlay (48000.0, 512);
        return true;
    }();
    juce::ignoreUnused (prepared);
    return instance;
}

[[noreturn]] inline void fail (const char* what)
{
    std::fprintf (stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void checkParameters (BrumoraAudioProcessor& p)
{
    for (auto* parameter : p.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto& range = ranged->getNormalisableRange();
        const auto value = range.convertFrom0to1 (ranged->getValue());

        // The negated test also fails a NaN, which compares false both ways.
        if (! (value >= range.start && value <= range.end))
            fail ("a parameter left its range");
    }
}

inline void checkBlock (const juce::AudioBuffer<float>& buffer)
{
    // Same negation: a NaN or infinite sample fails, as does any beyond 0.97.
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! (std::abs (buffer.getSample (channel, i)) <= 0.97f))
                fail ("the output left the range -0.97 to 0.97 or was not finite");
}

inline void renderAndCheck (BrumoraAudioProcessor& p, juce::MidiBuffer& midi, int numSamples = 512)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    p.processBlock (buffer, midi);
    // Parameters are checked after processBlock, so changes made while rendering, such as from
    // MIDI, are caught.
    checkParameters (p);
    checkBlock (buffer);
}
} // namespace FuzzSupport
