#pragma once

#include <juce_dsp/juce_dsp.h>

// A second-order section in transposed direct form II, with the framework
// filter's arithmetic in the same order. A plain value: a block loop copies it
// into registers, runs, and stores it back.
struct Biquad
{
    float process (float x) noexcept
    {
        const auto out = b0 * x + s0;
        s0 = b1 * x - a1 * out + s1;
        s1 = b2 * x - a2 * out;
        return out;
    }

    void reset() noexcept { s0 = s1 = 0.0f; }

    // Takes { b0, b1, b2, a0, a1, a2 } and divides by a0 as the framework's
    // coefficient object does (by multiplying with its inverse), keeping the state.
    void assign (const std::array<float, 6>& values) noexcept
    {
        const auto a0 = values[3];
        const auto a0Inverse = a0 != 0.0f ? 1.0f / a0 : 0.0f;
        b0 = values[0] * a0Inverse;
        b1 = values[1] * a0Inverse;
        b2 = values[2] * a0Inverse;
        a1 = values[4] * a0Inverse;
        a2 = values[5] * a0Inverse;
    }

    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float s0 = 0.0f, s1 = 0.0f;
};

// Butterworth-like second-order designs. Every cutoff is kept below 0.45 of
// the sample rate: at low sample rates a design at or above Nyquist would be unstable.
namespace FilterDesign
{
using Designs = juce::dsp::IIR::ArrayCoefficients<float>;

constexpr float butterworthQ = 0.707f;

inline float limitCutoff (double sampleRate, float frequency) noexcept
{
    return juce::jmin (frequency, static_cast<float> (sampleRate * 0.45));
}

// An identity with cleared state: the section passes its input unchanged.
inline void passThrough (Biquad& filter)
{
    filter.assign ({ 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f });
    filter.reset();
}

inline void lowPass (Biquad& filter, double sampleRate, float frequency)
{
    filter.assign (Designs::makeLowPass (sampleRate, limitCutoff (sampleRate, frequency), butterworthQ));
}

inline void highPass (Biquad& filter, double sampleRate, float frequency)
{
    filter.assign (Designs::makeHighPass (sampleRate, limitCutoff (sampleRate, frequency), butterworthQ));
}

inline void lowShelf (Biquad& filter, double sampleRate, float frequency, float gainFactor)
{
    filter.assign (Designs::makeLowShelf (sampleRate, limitCutoff (sampleRate, frequency), butterworthQ, gainFactor));
}
} // namespace FilterDesign
