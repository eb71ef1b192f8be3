// Arbitrary MIDI buffers: each event is a position (two bytes), a length (one
// byte, up to 32) and that many raw bytes, so any status byte, sysex, channel
// or note number reaches the block, at any position, sorted or not.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = FuzzSupport::processor();
    juce::MidiBuffer midi;
    size_t i = 0;

    while (i + 3 <= size)
    {
        const auto position = static_cast<int> ((data[i] | (data[i + 1] << 8)) % 700) - 50;
        const auto length = static_cast<size_t> (data[i + 2] % 33);
        i += 3;

        if (length == 0 || i + length > size)
            break;

        midi.addEvent (data + i, static_cast<int> (length), position);
        i += length;
    }

    FuzzSupport::renderAndCheck (p, midi, size % 3 == 0 ? 1 : 512);
    return 0;
}
