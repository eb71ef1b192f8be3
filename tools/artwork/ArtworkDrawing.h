#pragma once

// What the artwork's pictures share: the window's palette and typeface, soft
// shadows and glows, text as paths, and the files they are written to.

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace artwork
{
namespace palette
{
inline const juce::Colour accent { 0xff00a8ff };
inline const juce::Colour lineBlue { 0xffb2e5ff };
inline const juce::Colour black0c { 0xff0c0c0c };
inline const juce::Colour black1c { 0xff1c1c1c };
inline const juce::Colour black20 { 0xff202020 };
inline const juce::Colour grey30 { 0xff303030 };
inline const juce::Colour grey40 { 0xff404040 };
inline const juce::Colour panelTop { 0xffeeeeee };
inline const juce::Colour panelBottom { 0xffdcdcdc };
inline const juce::Colour panelOutline { 0xffa4a4a4 };
inline const juce::Colour chassisTop { 0xffc6c6c6 };
inline const juce::Colour chassisBottom { 0xffb6b6b6 };
inline const juce::Colour titleText { 0xff303030 };
} // namespace palette

struct Fonts
{
    juce::Typeface::Ptr regular;
    juce::Typeface::Ptr bold;
};

juce::Typeface::Ptr loadTypeface (const juce::File& file);

// Soft shadows: a path is rendered into an alpha mask that is blurred with three
// box passes (close to a Gaussian), then drawn through in a colour.
void boxBlurLine (float* data, int length, int stride, int radius, std::vector<float>& scratch);
juce::Image blurredMask (const juce::Path& shape, juce::Rectangle<int> area, int radius);
void drawDropShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius, juce::Point<int> offset);

// Shadow cast inwards from the rim of a recessed shape, heavier at its top edge.
void drawInnerShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius, juce::Point<int> offset);

juce::Path roundedRect (juce::Rectangle<float> r, float corner);
juce::Path textPath (const juce::Font& font, const juce::String& text, float x, float baseline);
} // namespace artwork
