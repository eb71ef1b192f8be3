// Arbitrary bytes as a project state block, then a block with a note.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = FuzzSupport::processor();
    p.setStateInformation (data, static_cast<int> (size));

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 36, static_cast<juce::uint8> (100)), 0);
    FuzzSupport::renderAndCheck (p, midi);
    return 0;
}
