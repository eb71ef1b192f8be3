#pragma once

#include "ParameterControls.h"
#include "WindowPanel.h"
#include "look/EnvelopeVisualizerComponent.h"

// "Envelope (ADSR)": the four bars and, above them, the picture of the
// envelope they draw, which follows them as they move.
class EnvelopePanel : public WindowPanel,
                      private juce::Slider::Listener
{
public:
    explicit EnvelopePanel (BrumoraAudioProcessor&);
    ~EnvelopePanel() override;

    // Every control and the picture at the parameters' values, without notifications.
    void showParameters();

    void resized() override;

    juce::Label title;
    EnvelopeVisualizerComponent view;
    Knob attack, decay, sustain, release;

private:
    void sliderValueChanged (juce::Slider*) override;
    void showEnvelope();

    JUCE_DECLARE_NON_COPYABLE (EnvelopePanel)
};
