// The host's own preset menu: the factory presets are the plug-in's programs,
// in table order. These members of the processor live beside the factory
// table so that the processor itself never reads it.

#include "FactoryPresets.h"
#include "PresetParameters.h"
#include "processor/BrumoraAudioProcessor.h"

int BrumoraAudioProcessor::getNumPrograms()
{
    return static_cast<int> (factoryPresets.size());
}

int BrumoraAudioProcessor::getCurrentProgram()
{
    return currentProgram.load();
}

const juce::String BrumoraAudioProcessor::getProgramName (int index)
{
    if (index < 0 || index >= getNumPrograms())
        return {};

    return factoryPresets[static_cast<size_t> (index)].name;
}

void BrumoraAudioProcessor::changeProgramName (int, const juce::String&) {}

// May come on the audio thread: the parameters move at once (the host hears
// of each), while the name, which allocates, follows on the message thread.
// A VST3 host that chose the program from a thread other than the plug-in's
// message thread hears of the moved values only as the next block's output;
// the program-change notice also has it read them all back.
void BrumoraAudioProcessor::setCurrentProgram (int index)
{
    if (! PresetParameters::applyFactoryPreset (*this, index))
        return;

    currentProgram.store (index);
    programToName.store (index);
    engineReady = true;
    restartVoice();
    updateHostDisplay (ChangeDetails().withProgramChanged (true));
}

bool BrumoraAudioProcessor::nameChosenProgram()
{
    const auto index = programToName.exchange (-1);

    if (index < 0)
        return false;

    setCurrentPresetName (getProgramName (index));
    return true;
}
