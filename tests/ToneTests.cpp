#include "AudioMeasures.h"
#include "ProcessorHarness.h"
#include "processor/VoiceEngine.h"

#include <gtest/gtest.h>

// The envelope read through the output at a low, nearly linear gain, against
// sustain 1 so that the note's fade cancels out: sustain 0 falls to silence at
// the end of the decay, 1 holds the peak through the decay, above 1 rises.
TEST (Envelope, SustainShapesTheDecay)
{
    const auto renderWithSustain = [] (float sustain)
    {
        ProcessorHarness harness;
        harness.set ("gain", 0.1f);
        harness.set ("attack", 0.01f);
        harness.set ("decay", 0.5f);
        harness.set ("rel", 0.2f);
        harness.set ("sust", sustain);
        harness.set ("pamt", 0.0f);
        return harness.render (48000, { { 0, true, 60 } });
    };

    // The note restarts after the retrigger fade of 72 samples; the decay ends near 0.51 s.
    const auto level = [] (const std::vector<float>& out, double from, double to)
    {
        return AudioMeasures::rmsDb (out, 48000.0, from, to);
    };
    const auto held = renderWithSustain (1.0f);
    const auto silent = renderWithSustain (0.0f);
    const auto rising = renderWithSustain (3.0f);

    EXPECT_NEAR (level (held, 0.02, 0.04), level (rising, 0.02, 0.04), 1.0) << "same start";
    EXPECT_NEAR (level (rising, 0.48, 0.5) - level (held, 0.48, 0.5), 20.0 * std::log10 (2.9), 1.5) << "risen towards 3";
    EXPECT_LT (level (silent, 0.48, 0.5) - level (held, 0.48, 0.5), -20.0) << "fallen towards 0";
    // What remains is the DC remover letting go of its estimate, far below the note.
    EXPECT_LT (level (silent, 0.6, 0.7), level (silent, 0.02, 0.04) - 40.0) << "silent after the decay";

    // The tail after the decay falls with the release time constant of 0.2 s.
    EXPECT_NEAR (level (held, 0.75, 0.77) - level (held, 0.55, 0.57), 20.0 * std::log10 (std::exp (-0.2 / 0.2) * std::exp (-0.2 / 2.001)), 1.5);
}

namespace
{
// The voice on parameters without the plug-in's 0.01 step, so that values
// right at a stage's threshold can be played.
struct ContinuousParameters
{
    std::vector<std::unique_ptr<juce::AudioParameterFloat>> floats;
    juce::AudioParameterBool speedActive { "spdOn", "Speed Active", false };
    juce::AudioParameterChoice pitchCurve { "pcurv", "Pitch Curve", { "Linear", "Exponential" }, 0 };
    VoiceParameters voice;

    ContinuousParameters()
    {
        const auto make = [this] (const char* id, float minimum, float maximum, float value)
        {
            floats.push_back (std::make_unique<juce::AudioParameterFloat> (id, id, juce::NormalisableRange<float> (minimum, maximum), value));
            return floats.back().get();
        };

        voice = { make ("sub", 0, 4, 1), make ("boost", 0, 4, 0.2f), make ("gain", 0.1f, 4, 0.5f), make ("speed", 0.1f, 2, 0.3f), &speedActive,
                  make ("pamt", 0, 1, 0.35f), make ("pspd", 0, 2, 0.2f), &pitchCurve, make ("attack", 0.01f, 0.5f, 0.01f),
                  make ("decay", 0, 4, 0.25f), make ("sust", 0, 4, 1), make ("rel", 0, 5, 0.3f), make ("fade", 0, 1, 0.5f),
                  make ("punch", 0, 1, 0.1f), make ("dark", 0, 1, 0), make ("harm", 0, 1, 0), make ("glide", 0, 1, 0.05f),
                  make ("crush", 0, 1, 0), make ("grit", 0, 1, 0), make ("slide", 0, 1, 0), make ("bend", 0, 24, 2),
                  make ("vel", 0, 1, 0), make ("tune", -24, 24, 0), make ("fine", -100, 100, 0) };
    }

    juce::AudioParameterFloat& operator[] (const juce::String& id)
    {
        for (auto& p : floats)
            if (p->getParameterID() == id)
                return *p;

        throw std::invalid_argument (id.toStdString());
    }
};

std::vector<float> renderVoice (const char* id, float value)
{
    ContinuousParameters parameters;
    parameters[id] = value;
    VoiceEngine engine (parameters.voice);
    engine.prepare (48000.0);
    engine.seedRandom (3);
    engine.restart (64);

    std::atomic<int> lastNote { 0 };
    juce::MidiBuffer none;
    juce::AudioBuffer<float> block (1, 480);
    std::vector<float> out;

    for (int b = 0; b < 20; ++b)
    {
        engine.render (block, none, lastNote);
        out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + 480);
    }

    return out;
}
} // namespace

// Each optional stage is skipped at or below its threshold: the output is
// bit-identical to the stage at zero, and just above it is not.
TEST (ToneChain, StagesBypassAtTheirThresholds)
{
    for (const auto* id : { "grit", "crush", "boost" })
    {
        SCOPED_TRACE (id);
        const auto off = renderVoice (id, 0.0f);
        EXPECT_EQ (renderVoice (id, 0.0001f), off);
        EXPECT_NE (renderVoice (id, 0.00011f), off);
    }
}

TEST (ToneChain, DarkAndCrushNoiseIsReproducibleWhenSeeded)
{
    const auto renderSeeded = [] (juce::int64 seed)
    {
        ProcessorHarness harness;
        harness.processor.seedRandomGenerators (seed);
        harness.set ("dark", 1.0f);
        harness.set ("crush", 0.6f);
        harness.set ("sub", 4.0f);
        return harness.render (9600, { { 0, true, 40 } });
    };

    EXPECT_EQ (renderSeeded (11), renderSeeded (11));
    EXPECT_NE (renderSeeded (11), renderSeeded (12));
}

// The loudest settings hit the ceiling and never pass it.
TEST (ToneChain, OutputNeverExceedsTheCeiling)
{
    ProcessorHarness harness;

    for (const auto& [id, value] : { std::pair { "gain", 4.0f }, { "boost", 4.0f }, { "sust", 4.0f }, { "sub", 4.0f }, { "grit", 1.0f }, { "punch", 1.0f }, { "harm", 1.0f }, { "crush", 1.0f }, { "dark", 1.0f } })
        harness.set (id, value);

    float peak = 0.0f;

    for (const auto sample : harness.render (48000, { { 0, true, 30 }, { 20000, true, 50 } }))
        peak = juce::jmax (peak, std::abs (sample));

    EXPECT_FLOAT_EQ (peak, 0.97f);
}
