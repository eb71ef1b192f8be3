#pragma once

#include "ParameterControls.h"
#include "WindowPanel.h"

// "Pitch & Saturation": the pitch drop, the slide, the bend and the
// velocity, the drop's curve and the saturation's kind.
class PitchPanel : public WindowPanel
{
public:
    explicit PitchPanel (BrumoraAudioProcessor&);

    // Every control at its parameter's value, without notifications.
    void showParameters();

    void resized() override;

    juce::Label title;
    Knob pitchAmount, pitchSpeed, slide, bend, velocity;
    Choice saturation, pitchCurve;

    JUCE_DECLARE_NON_COPYABLE (PitchPanel)
};
