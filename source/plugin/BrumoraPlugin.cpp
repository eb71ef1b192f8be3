#include "BrumoraPlugin.h"

#include "editor/BrumoraAudioProcessorEditor.h"

juce::AudioProcessorEditor* BrumoraPlugin::createEditor()
{
    return new BrumoraAudioProcessorEditor (*this, presetStore, windowSettings);
}

// The framework's entry point: one plug-in per instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BrumoraPlugin();
}
