#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

// A parameter's plain value as the voice reads it, and setting one exactly:
// where the normalised round trip would move a value by a rounding step, the
// neighbouring normalised values are tried, so a sound put back plays sample
// for sample as it did.
namespace PlainValue
{
inline float of (const juce::RangedAudioParameter& parameter)
{
    if (const auto* real = dynamic_cast<const juce::AudioParameterFloat*> (&parameter))
        return real->get();

    return parameter.convertFrom0to1 (parameter.getValue());
}

// A value that is already there stays untouched; the host hears of a change.
inline void set (juce::RangedAudioParameter& parameter, float plain)
{
    if (of (parameter) == plain)
        return;

    const auto normalised = parameter.convertTo0to1 (plain);
    auto chosen = normalised;

    for (auto candidate : { normalised, std::nextafter (normalised, 2.0f), std::nextafter (normalised, -1.0f) })
        if (parameter.convertFrom0to1 (candidate) == plain)
        {
            chosen = candidate;
            break;
        }

    parameter.setValueNotifyingHost (chosen);
}
} // namespace PlainValue
