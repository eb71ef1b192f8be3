#pragma once

#include "ArtworkDrawing.h"

namespace artwork
{
// The window's 1200 x 730 background, drawn at the given multiple of its size.
juce::Image renderBackground (const Fonts& fonts, int scale);

// The background with stand-ins for what the window draws over it, to judge
// legibility and balance; never shipped.
juce::Image renderPreview (const juce::Image& background, const Fonts& fonts);
} // namespace artwork
