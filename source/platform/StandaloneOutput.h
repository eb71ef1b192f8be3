#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

// The Standalone program's audio output, as the framework's device manager
// holds it: the driver type the producer chose, the device open now, and the
// way back to a device that stopped under the program (a JACK server shut
// down). Message thread only; in a plug-in there is no device manager.
class StandaloneOutput : private juce::Timer
{
public:
    struct State
    {
        juce::String chosenType;   // the driver type in the saved settings; empty before any choice
        juce::String chosenOutput; // the output device chosen with it; empty for none
        juce::String deviceType;   // the type of the current device; empty when there is none
        bool deviceOpen = false;   // false too when the device stopped under the program
    };

    // Watches the device manager (found lazily, once the program's window
    // exists) and opens a stopped device again when it can.
    StandaloneOutput();
    ~StandaloneOutput() override;

    // The Standalone program's device manager, or nullptr in a plug-in.
    static juce::AudioDeviceManager* findDeviceManager();

    static State read (juce::AudioDeviceManager& manager);

    // Opens the current device again when it stopped under the program and
    // its driver lists it again (a JACK server started anew, perhaps at
    // another rate or block size). True when it is open again; does nothing
    // while it plays, or while no device is chosen.
    static bool reopenStopped (juce::AudioDeviceManager& manager);

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE (StandaloneOutput)
};
