#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Reads and rewrites MIDI events on their raw bytes, so the audio thread never
// builds message objects (a long system-exclusive message would allocate).
namespace MidiEvents
{
inline bool isNoteOnOrOff (const juce::MidiMessageMetadata& event) noexcept
{
    const auto status = event.numBytes >= 3 ? (event.data[0] & 0xf0) : 0;
    return status == 0x80 || status == 0x90;
}

// A note-on with a velocity above zero: the only event that starts the voice.
inline bool isNoteStart (const juce::MidiMessageMetadata& event) noexcept
{
    return event.numBytes >= 3 && (event.data[0] & 0xf0) == 0x90 && event.data[2] != 0;
}

inline int noteNumber (const juce::MidiMessageMetadata& event) noexcept
{
    return event.data[1] & 0x7f;
}

// Copies every event into target at its own position, with host note numbers
// raised by the given interval (capped at 127) on note-ons and note-offs.
inline void copyWithNotesRaised (const juce::MidiBuffer& source, juce::MidiBuffer& target, int interval)
{
    target.clear();

    for (const auto event : source)
    {
        if (isNoteOnOrOff (event))
        {
            const juce::uint8 raised[] = { event.data[0],
                                           static_cast<juce::uint8> (juce::jmin (noteNumber (event) + interval, 127)),
                                           event.data[2] };
            target.addEvent (raised, 3, event.samplePosition);
        }
        else
        {
            target.addEvent (event.data, event.numBytes, event.samplePosition);
        }
    }
}
} // namespace MidiEvents
