#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The wave display's curve as a frame draws it: its height at every pixel
// boundary of the columns it spans, in the frame's own pixels.
struct WaveColumns
{
    int first = 0;                // the first pixel column the curve reaches
    std::vector<float> heights;   // heights[i] at the left edge of column first + i
    float centre = 0.0f;          // the line the wave swings around
    float from = 0.0f, to = 0.0f; // where the drawn curve starts and ends

    int columns() const noexcept { return juce::jmax (0, static_cast<int> (heights.size()) - 1); }
};

// The wave for one frame: a sine under a raised-cosine window whose height,
// density and speed follow the level, through control points four pixels
// apart joined by Catmull-Rom segments. The end points only steer the curve.
class WaveShape
{
public:
    void set (int scopeWidth, float width, float height, float level, float phase);

    // The stretch the curve spans, in the component's pixels.
    float start() const noexcept;
    float end() const noexcept;

    // The curve's height at x, within [start, end].
    float heightAt (float x) const noexcept;

    float centre() const noexcept { return middle; }

    // The curve sampled at the pixel boundaries of a frame drawn at the given
    // number of pixels per component pixel, running on level for `overhang`
    // component pixels beyond each end (where a line's ends reach).
    void sampleColumns (float pixelScale, float overhang, WaveColumns& columns) const;

    // The curve as a path of short straight pieces, for drawing with the
    // framework's renderer.
    juce::Path toPath (float step) const;

private:
    std::vector<float> points;
    float spacing = 1.0f;
    float middle = 0.0f;
};
