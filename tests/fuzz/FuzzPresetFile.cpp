// Arbitrary bytes as a user preset file, read and applied as the window does.

#include "FuzzSupport.h"
#include "presets/PresetParameters.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = FuzzSupport::processor();
    static const juce::TemporaryFile file (".xml");
    file.getFile().replaceWithData (data, size);

    if (const auto preset = PresetParameters::readUserPresetFile (file.getFile()))
        PresetParameters::applyUserPreset (p, *preset);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 40, static_cast<juce::uint8> (100)), 0);
    FuzzSupport::renderAndCheck (p, midi);
    return 0;
}
