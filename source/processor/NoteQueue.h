#pragma once

#include <juce_core/juce_core.h>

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
        const auto isRelease = (status & 0xf0) == 0x80 || ((status & 0xf0) == 0x90 && data2 == 0) || (status & 0xf0) == 0xb0;
        const auto freeSpace = fifo.getFreeSpace();

        if (freeSpace < 1 || (! isRelease && freeSpace <= capacity / 2))
            return false;

        const auto scope = fifo.write (1);
        auto& slot = messages[static_cast<size_t> (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
        slot = { { status, data1, data2 } };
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

    // Consumer side: forgets what is waiting.
    void discard() noexcept
    {
        popAll ([] (const Message&) {});
    }

    static constexpr int capacity = 1024;

private:
    juce::AbstractFifo fifo { capacity };
    std::array<Message, capacity> messages {};
};
