#pragma once

#include "platform/StandaloneOutput.h"
#include "platform/WindowSettings.h"
#include "presets/UserPresetStore.h"
#include "processor/BrumoraAudioProcessor.h"

// One plug-in instance as the host creates it: the processor, with what its
// windows share beyond it (the user preset files and this machine's window
// size), the Standalone program's watch over its audio output, and the
// window itself.
class BrumoraPlugin : public BrumoraAudioProcessor
{
public:
    BrumoraPlugin();

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    // The factory presets as the host's programs, in table order. A program
    // change may come on the audio thread: it allocates nothing and takes no
    // lock of its own; the name follows on the message thread.
    int getNumPrograms() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;

    // The window size this machine opens new windows at.
    WindowSettings& getWindowSettings() noexcept { return windowSettings; }

    // The user preset files, shared by every window of this instance.
    UserPresetStore& getPresetStore() noexcept { return presetStore; }

private:
    UserPresetStore presetStore;
    WindowSettings windowSettings;
    std::unique_ptr<StandaloneOutput> standaloneOutput; // the Standalone program only

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrumoraPlugin)
};
