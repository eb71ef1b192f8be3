#pragma once

#include "ParameterControls.h"
#include "WindowPanel.h"

// The destructor: punch, dark, harmonics, glide and crush, the colour laid
// over the voice.
class DestructorPanel : public WindowPanel
{
public:
    explicit DestructorPanel (BrumoraAudioProcessor&);

    // Every control at its parameter's value, without notifications.
    void showParameters();

    void resized() override;

    Knob punch, dark, harmonics, glide, crush;

    JUCE_DECLARE_NON_COPYABLE (DestructorPanel)
};
