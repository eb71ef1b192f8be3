#pragma once

#include "ParameterControls.h"
#include "WindowPanel.h"

// The tuning in the top bar, the instrument's own: transpose and fine tune,
// each over its value window in the artwork.
class TuningPanel : public WindowPanel
{
public:
    explicit TuningPanel (BrumoraAudioProcessor& processor)
        : WindowPanel ({ 610, 10, 225, 46 })
    {
        transpose.attachTuning (*this, processor, "tune", "st");
        fineTune.attachTuning (*this, processor, "fine", "ct");
        setFocusOrder ({ &transpose.slider, &fineTune.slider });
    }

    // Both at their parameters' values, without notifications.
    void showParameters()
    {
        transpose.show();
        fineTune.show();
    }

    void resized() override
    {
        place (transpose.caption, { 610, 10, 100, 16 });
        place (transpose.slider, { 615, 30, 90, 26 });
        place (fineTune.caption, { 735, 10, 100, 16 });
        place (fineTune.slider, { 740, 30, 90, 26 });
    }

    Knob transpose, fineTune;

    JUCE_DECLARE_NON_COPYABLE (TuningPanel)
};
