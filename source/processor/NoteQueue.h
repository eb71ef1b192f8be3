#pragma once

#include "MidiEvents.h"

#include <algorithm>
#include <array>

// Short MIDI messages handed from one thread to one other without a lock or
// the heap: the on-screen keyboard's keys to the audio thread, and the host's
// notes to the window. Messages that would start something are refused once
// the queue is half full, so the releases that follow them always fit.
class NoteQueue
{
public:
    struct Message
    {
        juce::uint8 bytes[3];
    };

    // Producer side. Returns false when the message had no room.
    bool push (juce::uint8 status, juce::uint8 data1, juce::uint8 data2) noexcept
    {
        const juce::uint8 bytes[] = { status, data1, data2 };
        const auto isRelease = MidiEvents::isRelease (juce::MidiMessageMetadata (bytes, 3, 0));
        const auto freeSpace = fifo.getFreeSpace();

        if (freeSpace < 1 || (! isRelease && freeSpace <= capacity / 2))
            return false;

        const auto scope = fifo.write (1);
        auto& slot = messages[static_cast<size_t> (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
        std::copy (bytes, bytes + 3, slot.bytes);
        return true;
    }

    // Consumer side: calls handle (const Message&) for every waiting message, in order.
    template <typename Handler>
    void popAll (Handler&& handle) noexcept
    {
        const auto scope = fifo.read (fifo.getNumReady());
        scope.forEach ([&] (int index)
                       {
                           handle (messages[static_cast<size_t> (index)]);
                       });
    }

    static constexpr int capacity = 1024;

private:
    juce::AbstractFifo fifo { capacity };
    std::array<Message, capacity> messages {};
};
