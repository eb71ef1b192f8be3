#include "StandaloneOutput.h"

#include <juce_audio_utils/juce_audio_utils.h>

#if JucePlugin_Build_Standalone
    #include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
#endif

namespace
{
// Each look for a stopped device's driver asks the driver for its device
// list (for JACK, a short visit to the server): every two seconds is prompt
// enough for a producer starting the server again.
constexpr int watchIntervalMilliseconds = 2000;
} // namespace

StandaloneOutput::StandaloneOutput()
{
    startTimer (watchIntervalMilliseconds);
}

StandaloneOutput::~StandaloneOutput()
{
    stopTimer();
}

juce::AudioDeviceManager* StandaloneOutput::findDeviceManager()
{
#if JucePlugin_Build_Standalone
    if (auto* holder = juce::StandalonePluginHolder::getInstance())
        return &holder->deviceManager;
#endif

    return nullptr;
}

StandaloneOutput::State StandaloneOutput::read (juce::AudioDeviceManager& manager)
{
    State state;

    if (const auto chosen = manager.createStateXml())
    {
        state.chosenType = chosen->getStringAttribute ("deviceType");
        state.chosenOutput = chosen->getStringAttribute ("audioOutputDeviceName", chosen->getStringAttribute ("audioDeviceName"));
    }

    if (auto* device = manager.getCurrentAudioDevice())
    {
        state.deviceType = device->getTypeName();
        state.deviceOpen = device->isOpen();
    }

    return state;
}

bool StandaloneOutput::reopenStopped (juce::AudioDeviceManager& manager)
{
    auto* device = manager.getCurrentAudioDevice();
    auto* type = manager.getCurrentDeviceTypeObject();

    if (device == nullptr || device->isOpen() || type == nullptr)
        return false;

    // The driver's list is read again: a device that is not listed (no JACK
    // server yet) is left alone, so the stopped one stays current and the
    // window keeps saying what stopped.
    auto setup = manager.getAudioDeviceSetup();
    type->scanForDevices();

    const auto listed = [type] (bool isInput, const juce::String& name)
    {
        return name.isEmpty() || type->getDeviceNames (isInput).contains (name);
    };

    if (! listed (false, setup.outputDeviceName) || ! listed (true, setup.inputDeviceName))
        return false;

    // Not a new choice: the saved settings keep the producer's own.
    manager.closeAudioDevice();
    manager.setAudioDeviceSetup (setup, false);

    device = manager.getCurrentAudioDevice();
    return device != nullptr && device->isOpen();
}

void StandaloneOutput::timerCallback()
{
    if (auto* manager = findDeviceManager())
        reopenStopped (*manager);
}
