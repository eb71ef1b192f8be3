#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The two soft glows under the wave display's curve: the area between the
// curve and its chord, blurred and tinted, an outer red one and an inner blue
// one. They look like the framework's drop shadows of radius 50 and 20 but are
// computed at half resolution with running-sum blurs, so a frame costs a
// fraction of a millisecond instead of several.
namespace WaveGlow
{
void draw (juce::Graphics& g, const juce::Path& wave, juce::Rectangle<int> area);
}
