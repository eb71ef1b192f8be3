#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Texts of the readouts under the wave display.
namespace ReadoutText
{
// One digit after the decimal point, no unit: 55 Hz shows as "55.0".
inline juce::String decimal (float value)
{
    return juce::String (value, 1);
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
