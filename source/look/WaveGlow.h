#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The two soft glows under the wave display's curve: the area between the
// curve and its chord, blurred and tinted, an outer red one and an inner blue
// one. They look like the framework's drop shadows of radius 50 and 20 but are
// computed at quarter resolution with running-sum blurs, so a frame costs a
// fraction of a millisecond instead of several. The pictures and buffers are
// kept from frame to frame, so drawing allocates nothing once they have grown.
class WaveGlow
{
public:
    void draw (juce::Graphics& g, const juce::Path& wave, juce::Rectangle<int> area);

    // How far beyond the curve the glows reach, in pixels.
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

    juce::Image blurred (const juce::Image& mask, float variance);
    void boxPass (int width);
    void enlarge (const juce::Image& small, const juce::Image& target);

    // Pictures of at least the size needed, reused while they are large enough.
    static juce::Image reused (juce::Image& kept, juce::Image::PixelFormat format, int width, int height);

    juce::Image mask, glow, tinted, enlarged;
    Plane plane, scratch;
    std::vector<int> columnSums;
    std::vector<juce::uint16> wideRows;
};
