#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>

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

inline bool isController (const juce::MidiMessageMetadata& event, int number) noexcept
{
    return event.numBytes >= 3 && (event.data[0] & 0xf0) == 0xb0 && event.data[1] == number;
}

// Panic from a host or a controller: all sound off (120) silences the voice,
// all notes off (123) lets go of every key.
inline bool isAllSoundOff (const juce::MidiMessageMetadata& event) noexcept { return isController (event, 120); }
inline bool isAllNotesOff (const juce::MidiMessageMetadata& event) noexcept { return isController (event, 123); }

// Reset all controllers (121) puts the wheel back in the middle.
inline bool isResetAllControllers (const juce::MidiMessageMetadata& event) noexcept { return isController (event, 121); }

// What lets go of keys or sound: kept first when a block brings more
// messages than there is room for, so no key stays held.
inline bool isRelease (const juce::MidiMessageMetadata& event) noexcept
{
    return isNoteEnd (event) || isAllSoundOff (event) || isAllNotesOff (event);
}

// Appends a message after the last one of target. Positions arrive in order,
// so the buffer stays sorted without the search from its start that
// MidiBuffer::addEvent makes for every message: the copy stays linear in the
// messages. Within the room target was given, nothing is allocated.
inline void appendInOrder (juce::MidiBuffer& target, const juce::uint8* bytes, int numBytes, int position)
{
    constexpr auto headerBytes = sizeof (juce::int32) + sizeof (juce::uint16);
    const auto size = static_cast<juce::uint16> (juce::jmin (numBytes, juce::MidiMessage::getMessageLengthFromFirstByte (bytes[0])));
    juce::uint8 item[headerBytes + 3];
    const auto sample = static_cast<juce::int32> (position);
    std::memcpy (item, &sample, sizeof (sample));
    std::memcpy (item + sizeof (sample), &size, sizeof (size));
    std::memcpy (item + headerBytes, bytes, size);
    target.data.addArray (static_cast<const juce::uint8*> (item), static_cast<int> (headerBytes + size));
}

// Copies the short channel messages into target in their order, with note
// numbers raised by the given interval (capped at 127) on note-ons and
// note-offs. Positions outside the block are moved to its nearest sample
// (the first for a block of no samples), so every event acts. Of more than
// maxEvents messages, every release is kept and the others fill the rest of
// the room in order. Within the room target was given, nothing is allocated.
inline void copyForBlock (const juce::MidiBuffer& source, juce::MidiBuffer& target, int interval, int maxEvents, int numSamples)
{
    target.clear();
    int total = 0, releases = 0;

    for (const auto event : source)
    {
        if (isShortChannelMessage (event))
        {
            ++total;
            releases += isRelease (event) ? 1 : 0;
        }
    }

    auto othersRoom = total > maxEvents ? juce::jmax (0, maxEvents - releases) : total;
    auto releasesRoom = maxEvents;
    const auto lastSample = juce::jmax (0, numSamples - 1);

    // The source is in sample order and clamping keeps it so.
    for (const auto event : source)
    {
        if (! isShortChannelMessage (event))
            continue;

        auto& room = isRelease (event) ? releasesRoom : othersRoom;

        if (room <= 0)
            continue;

        --room;
        const auto position = juce::jlimit (0, lastSample, event.samplePosition);

        if (isNoteOnOrOff (event))
        {
            const juce::uint8 raised[] = { event.data[0],
                                           static_cast<juce::uint8> (juce::jmin (noteNumber (event) + interval, 127)),
                                           event.data[2] };
            appendInOrder (target, raised, 3, position);
        }
        else
        {
            appendInOrder (target, event.data, event.numBytes, position);
        }
    }
}
} // namespace MidiEvents
