#pragma once

#include "WaveShape.h"

// The two soft glows under the wave display's curve: the area between the
// curve and its rest line, blurred and tinted, an outer red one and an inner
// blue one. They look like the framework's drop shadows of radius 50 and 20
// but are computed at a quarter of the frame's resolution with running-sum
// blurs and blended straight into the frame's pixels, so a frame costs a
// fraction of a millisecond. The buffers are kept from frame to frame, so
// drawing allocates nothing once they have grown.
class WaveGlow
{
public:
    // Writes the given rows of an RGB frame drawn at `pixelScale` frame pixels
    // per component pixel: the artwork (a picture of the frame's size) with the
    // glows laid over it, in one pass over the pixels.
    void draw (const juce::Image::BitmapData& artwork, const juce::Image::BitmapData& frame, const WaveColumns& wave, float pixelScale,
               juce::Range<int> rows);

    // How far beyond the curve the glows reach, in component pixels.
    static int reach();

private:
    // A single-channel picture as plain rows of integers, for the blur passes.
    struct Plane
    {
        int width = 0, height = 0;
        std::vector<int> values;

        int* row (int y) { return values.data() + static_cast<size_t> (y) * static_cast<size_t> (width); }
        void setSize (int newWidth, int newHeight);
    };

    void fillMask (const WaveColumns& wave, juce::Rectangle<int> area);
    // Blurs the plane by about the given variance; returns the variance applied.
    float blurBy (float variance);
    void boxPass (int width);
    void tint (int layer, const std::vector<int>& blurred);
    // Computes the glows for the area they reach in the frame and returns
    // that area (empty when they reach none of the rows).
    juce::Rectangle<int> prepare (const WaveColumns& wave, float pixelScale, juce::Rectangle<int> bounds, juce::Range<int> rows);
    void widen (int areaWidth);
    void blendRow (int areaRow, const juce::uint8* artwork, juce::uint8* pixels, size_t bytes) const;

    Plane mask, plane, scratch;
    std::vector<int> innerGlow;
    std::vector<int> columnSums;

    // The tinted glows at reduced resolution: the red, green and blue each
    // pixel adds and the share of the frame's colour it keeps (in floats, then
    // in integers), then their rows widened to the frame's bytes.
    std::array<std::vector<float>, 4> added;
    std::array<std::vector<juce::uint16>, 4> small;
    std::vector<juce::uint16> wideColour, wideKeep;
    size_t wideStride = 0;
};
