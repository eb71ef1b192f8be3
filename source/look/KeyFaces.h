#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the raised key faces of the window's buttons stand, in window pixels
// at 100 %: the artwork draws the faces there and the window puts its
// buttons on them, which draw only their symbols.
namespace KeyFaces
{
// The sound tools in the top bar, right of the tuning.
inline const juce::Rectangle<int> compareSwitch { 865, 30, 56, 26 };
inline const juce::Rectangle<int> copySlot { 927, 30, 56, 26 };
inline const juce::Rectangle<int> undo { 1008, 30, 40, 26 };
inline const juce::Rectangle<int> redo { 1052, 30, 40, 26 };
inline const juce::Rectangle<int> dice { 1117, 30, 60, 26 };

// The arrows beside the preset's name.
inline const juce::Rectangle<int> previousPreset { 868, 119, 18, 20 };
inline const juce::Rectangle<int> nextPreset { 889, 119, 18, 20 };

inline const juce::Rectangle<int> all[] = { compareSwitch, copySlot, undo, redo, dice, previousPreset, nextPreset };
} // namespace KeyFaces
