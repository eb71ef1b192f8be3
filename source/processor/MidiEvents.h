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

// A note-off, or a note-on with velocity zero: the key is up.
inline bool isNoteEnd (const juce::MidiMessageMetadata& event) noexcept
{
    const auto status = event.numBytes >= 3 ? (event.data[0] & 0xf0) : 0;
    return status == 0x80 || (status == 0x90 && event.data[2] == 0);
}

inline bool isPitchWheel (const juce::MidiMessageMetadata& event) noexcept
{
    return event.numBytes >= 3 && (event.data[0] & 0xf0) == 0xe0;
}

// The wheel's position from -8192 (full down) through 0 (centre) to 8191.
inline int pitchWheelPosition (const juce::MidiMessageMetadata& event) noexcept
{
    return ((event.data[2] & 0x7f) << 7 | (event.data[1] & 0x7f)) - 8192;
}

inline int velocity (const juce::MidiMessageMetadata& event) noexcept
{
    return event.data[2] & 0x7f;
}

inline int noteNumber (const juce::MidiMessageMetadata& event) noexcept
{
    return event.data[1] & 0x7f;
}

// A channel message of at most three bytes: all the keyboard state and the
// voice look at, and all they can take without the heap.
inline bool isShortChannelMessage (const juce::MidiMessageMetadata& event) noexcept
{
    return event.numBytes > 0 && event.numBytes <= 3 && event.data[0] >= 0x80 && event.data[0] < 0xf0;
}

// Bytes a buffer needs for this many short messages: each event stores its
// position and size beside its bytes.
constexpr int bytesForShortMessages (int numEvents) noexcept
{
    return numEvents * static_cast<int> (sizeof (juce::int32) + sizeof (juce::uint16) + 3);
}

// Copies the short channel messages into target at their own positions, with
// note numbers raised by the given interval (capped at 127) on note-ons and
// note-offs, up to maxEvents; longer messages and the rest are skipped. Within
// the room target was given, nothing is allocated.
inline void copyWithNotesRaised (const juce::MidiBuffer& source, juce::MidiBuffer& target, int interval, int maxEvents)
{
    target.clear();
    int copied = 0;

    for (const auto event : source)
    {
        if (! isShortChannelMessage (event))
            continue;

        if (++copied > maxEvents)
            break;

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
