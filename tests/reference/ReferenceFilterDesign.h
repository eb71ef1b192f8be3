#pragma once

#include "processor/FilterDesign.h"

#include <juce_dsp/juce_dsp.h>

// Second-order designs written into the filter's own coefficient object, so a
// redesign never allocates (the dark shelf is redesigned on the audio thread
// every block). Every cutoff is kept below 0.45 of the sample rate: at low
// sample rates a design at or above Nyquist would be unstable. The
// coefficients are the plug-in's (the framework's formulas on the engine's
// own math).
namespace ReferenceFilterDesign
{
using Filter = juce::dsp::IIR::Filter<float>;

constexpr float butterworthQ = 0.707f;

inline float limitCutoff (double sampleRate, float frequency) noexcept
{
    return juce::jmin (frequency, static_cast<float> (sampleRate * 0.45));
}

// A second-order identity with cleared state: the filter passes its input
// unchanged and every later design keeps the order, so nothing is reallocated.
inline void passThrough (Filter& filter)
{
    *filter.coefficients = std::array<float, 6> { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
    filter.reset();
}

inline void lowPass (Filter& filter, double sampleRate, float frequency)
{
    *filter.coefficients = FilterDesign::lowPassCoefficients (sampleRate, limitCutoff (sampleRate, frequency), butterworthQ);
}

inline void highPass (Filter& filter, double sampleRate, float frequency)
{
    *filter.coefficients = FilterDesign::highPassCoefficients (sampleRate, limitCutoff (sampleRate, frequency), butterworthQ);
}

inline void lowShelf (Filter& filter, double sampleRate, float frequency, float gainFactor)
{
    *filter.coefficients = FilterDesign::lowShelfCoefficients (sampleRate, limitCutoff (sampleRate, frequency), butterworthQ, gainFactor);
}
} // namespace ReferenceFilterDesign
