#pragma once

#include "processor/BrumoraAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Makes the window's changes to the sound undo steps. The window's controls
// announce each change as a gesture of its parameter (a whole drag, a click
// on a choice or the switch, a reset by double-click); each outermost
// gesture on a sound parameter is one step, and a burst of changes to one
// control (turns of the mouse wheel, presses of an arrow key, each a gesture
// of its own) joins into one. The host's automation comes
// without gestures and the playing settings are not listened to, so neither
// is recorded. Gestures are taken on the message thread only.
class SoundStepRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    explicit SoundStepRecorder (BrumoraAudioProcessor& processorToUse);
    ~SoundStepRecorder() override;

private:
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    BrumoraAudioProcessor& processor;
    int openGestures = 0;
    int lastParameter = -1;
    juce::uint32 lastGestureEnd = 0;

    JUCE_DECLARE_NON_COPYABLE (SoundStepRecorder)
};
