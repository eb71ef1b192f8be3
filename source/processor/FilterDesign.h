#pragma once

#include "math/VoiceMath.h"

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
// the sample rate: at low sample rates a design at or above Nyquist would be
// unstable. The coefficients follow the framework's designs formula for
// formula, with the engine's own tan, sin, cos and powers of ten: the C
// library's differ between platforms in the last bit.
namespace FilterDesign
{
using Coefficients = std::array<float, 6>;

constexpr float butterworthQ = 0.707f;
constexpr float pi = juce::MathConstants<float>::pi;

inline float limitCutoff (double sampleRate, float frequency) noexcept
{
    return juce::jmin (frequency, static_cast<float> (sampleRate * 0.45));
}

inline Coefficients lowPassCoefficients (double sampleRate, float frequency, float q) noexcept
{
    const auto n = 1.0f / VoiceMath::tan (pi * frequency / static_cast<float> (sampleRate));
    const auto nSquared = n * n;
    const auto invQ = 1.0f / q;
    const auto c1 = 1.0f / (1.0f + invQ * n + nSquared);
    return { c1, c1 * 2.0f, c1, 1.0f, c1 * 2.0f * (1.0f - nSquared), c1 * (1.0f - invQ * n + nSquared) };
}

inline Coefficients highPassCoefficients (double sampleRate, float frequency, float q) noexcept
{
    const auto n = VoiceMath::tan (pi * frequency / static_cast<float> (sampleRate));
    const auto nSquared = n * n;
    const auto invQ = 1.0f / q;
    const auto c1 = 1.0f / (1.0f + invQ * n + nSquared);
    return { c1, c1 * -2.0f, c1, 1.0f, c1 * 2.0f * (nSquared - 1.0f), c1 * (1.0f - invQ * n + nSquared) };
}

inline Coefficients lowShelfCoefficients (double sampleRate, float frequency, float q, float gainFactor) noexcept
{
    const auto a = juce::jmax (0.0f, std::sqrt (gainFactor));
    const auto aMinus1 = a - 1.0f;
    const auto aPlus1 = a + 1.0f;
    const auto omega = (2.0f * pi * juce::jmax (frequency, 2.0f)) / static_cast<float> (sampleRate);
    const auto cosOmega = VoiceMath::cos (omega);
    const auto beta = VoiceMath::sin (omega) * std::sqrt (a) / q;
    const auto aMinus1TimesCos = aMinus1 * cosOmega;

    return { a * (aPlus1 - aMinus1TimesCos + beta),
             a * 2.0f * (aMinus1 - aPlus1 * cosOmega),
             a * (aPlus1 - aMinus1TimesCos - beta),
             aPlus1 + aMinus1TimesCos + beta,
             -2.0f * (aMinus1 + aPlus1 * cosOmega),
             aPlus1 + aMinus1TimesCos - beta };
}

// The framework's decibel conversion (silence from -100 dB down).
inline float decibelsToGain (float decibels) noexcept
{
    return decibels > -100.0f ? VoiceMath::powerOfTen (decibels * 0.05f) : 0.0f;
}

// An identity with cleared state: the section passes its input unchanged.
inline void passThrough (Biquad& filter)
{
    filter.assign ({ 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f });
    filter.reset();
}

inline void lowPass (Biquad& filter, double sampleRate, float frequency)
{
    filter.assign (lowPassCoefficients (sampleRate, limitCutoff (sampleRate, frequency), butterworthQ));
}

inline void highPass (Biquad& filter, double sampleRate, float frequency)
{
    filter.assign (highPassCoefficients (sampleRate, limitCutoff (sampleRate, frequency), butterworthQ));
}

inline void lowShelf (Biquad& filter, double sampleRate, float frequency, float gainFactor)
{
    filter.assign (lowShelfCoefficients (sampleRate, limitCutoff (sampleRate, frequency), butterworthQ, gainFactor));
}
} // namespace FilterDesign
