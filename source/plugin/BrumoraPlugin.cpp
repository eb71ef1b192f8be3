#include "BrumoraPlugin.h"

#include "editor/BrumoraAudioProcessorEditor.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetParameters.h"

BrumoraPlugin::BrumoraPlugin()
{
    // A stopped output (a JACK server shut down) is opened again once it can be.
    if (wrapperType == wrapperType_Standalone)
        standaloneOutput = std::make_unique<StandaloneOutput>();
}

int BrumoraPlugin::getNumPrograms()
{
    return static_cast<int> (factoryPresets.size());
}

const juce::String BrumoraPlugin::getProgramName (int index)
{
    if (index < 0 || index >= getNumPrograms())
        return {};

    return factoryPresets[static_cast<size_t> (index)].name;
}

void BrumoraPlugin::setCurrentProgram (int index)
{
    if (PresetParameters::applyFactoryPreset (*this, index))
        programApplied (index);
}

juce::AudioProcessorEditor* BrumoraPlugin::createEditor()
{
    return new BrumoraAudioProcessorEditor (*this, presetStore, windowSettings);
}

// The framework's entry point: one plug-in per instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BrumoraPlugin();
}
