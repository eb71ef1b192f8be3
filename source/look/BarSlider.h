#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A bar control that also plays from the keyboard: the arrow keys move it by
// one step (ten with Shift), Home and End go to its ends.
class BarSlider : public juce::Slider
{
public:
    bool keyPressed (const juce::KeyPress& key) override;
};
