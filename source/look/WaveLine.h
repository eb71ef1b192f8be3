#pragma once

#include "WaveShape.h"

// The wave display's curve, drawn straight into a frame's pixels. In each
// pixel column the curve is a straight piece, and every pixel gets the exact
// area a line of the given width covers in it: the framework's stroke of the
// same curve, at a small fraction of its cost (no path, no edge table).
namespace WaveLine
{
void draw (const juce::Image::BitmapData& frame, const WaveColumns& wave, float width, juce::Colour colour, juce::Range<int> rows);

// The area of pixel row `row` that a line of vertical half-thickness
// `halfThickness` covers while its middle runs straight from y0 to y1 across
// one column.
float coverage (float y0, float y1, float halfThickness, int row);
} // namespace WaveLine
