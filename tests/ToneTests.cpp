#include "AudioMeasures.h"
#include "ProcessorHarness.h"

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

// Each optional stage is skipped at or below its threshold: the output is
// bit-identical to the stage at zero, and just above it is not.
TEST (ToneChain, StagesBypassAtTheirThresholds)
{
    struct Case
    {
        const char* id;
        float atThreshold;
        float above;
    };

    const Case cases[] = { { "grit", 0.0001f, 0.01f }, { "crush", 0.0001f, 0.01f }, { "boost", 0.0001f, 0.01f } };

    const auto renderWith = [] (const char* id, float value)
    {
        ProcessorHarness harness;
        harness.processor.seedRandomGenerators (3);
        harness.set ("dark", 0.0f);
        harness.set (id, value);
        return harness.render (9600, { { 0, true, 40 } });
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        const auto off = renderWith (c.id, 0.0f);
        EXPECT_EQ (renderWith (c.id, c.atThreshold), off);
        EXPECT_NE (renderWith (c.id, c.above), off);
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
