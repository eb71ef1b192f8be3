#pragma once

#include <juce_graphics/juce_graphics.h>

// The window's text colours, shared by its layout files.
namespace WindowColours
{
inline const juce::Colour captionGrey { 0xff585858 };
inline const juce::Colour titleGrey { 0xff303030 };
inline const juce::Colour presetCaptionGrey { 0xff818181 };
// The values under the bars and the captions on the dark top bar.
inline const juce::Colour lightGrey { 0xff9a9a9a };
inline const juce::Colour accentBlue { 0xff00a8ff };
inline const juce::Colour barTextBlack { 0xff101010 };
} // namespace WindowColours
