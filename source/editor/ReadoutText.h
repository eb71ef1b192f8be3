#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Texts of the readouts under the wave display.
namespace ReadoutText
{
// One digit after the decimal point, no unit: 55 Hz shows as "55.0". The
// same text as the framework's number formatting (ties to even, "-0.0" for a
// small negative), written out by hand: the readouts change with every frame,
// and the framework formats through a stream.
inline juce::String decimal (float value)
{
    if (! std::isfinite (value) || std::abs (value) >= 1.0e9f)
        return juce::String (value, 1);

    const auto tenths = static_cast<long long> (std::nearbyint (std::abs (static_cast<double> (value)) * 10.0));
    char text[24];
    auto* end = text + sizeof (text);
    auto* p = end;
    *--p = static_cast<char> ('0' + tenths % 10);
    *--p = '.';

    auto whole = tenths / 10;

    do
    {
        *--p = static_cast<char> ('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);

    if (std::signbit (value))
        *--p = '-';

    return juce::String (p, static_cast<size_t> (end - p));
}

// Note names with sharps and the octave in which note 60 is C3; nothing for
// a number outside the MIDI range.
inline juce::String note (int noteNumber)
{
    if (noteNumber < 0 || noteNumber > 127)
        return {};

    return juce::MidiMessage::getMidiNoteName (noteNumber, true, true, 3);
}

// "+ 0.0 c", "- 1200.0 c": the sign, a blank, the magnitude with one decimal.
inline juce::String cents (float value)
{
    return juce::String (value >= 0.0f ? "+ " : "- ") + decimal (std::abs (value)) + " c";
}

inline juce::String polarity (bool positive)
{
    return positive ? "+" : "-";
}
} // namespace ReadoutText
