#pragma once

#include "ParameterControls.h"
#include "WindowPanel.h"

// "Basic Control 808": the level and the body of the sound, the fade and its
// speed with the switch that lets the speed act.
class BasicPanel : public WindowPanel
{
public:
    explicit BasicPanel (BrumoraAudioProcessor&);

    // Every control at its parameter's value, without notifications.
    void showParameters();

    void resized() override;

    juce::Label title;
    Knob sub, boost, gain, speed, fade, grit;
    juce::ToggleButton speedActiveButton;

private:
    // The speed acts only while its switch is on; otherwise its bar is greyed.
    void showSpeedEnabled();

    BrumoraAudioProcessor& processor;
    std::unique_ptr<juce::ButtonParameterAttachment> speedActiveAttachment;

    JUCE_DECLARE_NON_COPYABLE (BasicPanel)
};
