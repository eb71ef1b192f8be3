#pragma once

#include "WaveGlow.h"
#include "WaveShape.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// The wave display. It does not plot samples: it draws a stylised moving wave
// under a raised-cosine window whose height, density and speed follow one
// smoothed level of the output, fed with every processed block.
//
// It has no clock of its own: its owner calls advanceFrame at every frame of
// the window, and the display repaints only while its wave moves.
class ScopeComponent : public juce::Component
{
public:
    ScopeComponent();
    ~ScopeComponent() override;

    // Folds a block of output samples into the level. Message thread only.
    void pushSamples (const float* samples, int numSamples);

    // When no samples have arrived for a while (the host stopped playing, or
    // prepared again in the middle of a note), the level falls to rest from
    // where it was, as a wave dies away. Every frame calls it with the clock,
    // in seconds.
    void settle (double nowSeconds);

    // One frame: settles the level and repaints the rows the wave reaches,
    // now or in the last frame. Once the level has fallen to rest and the
    // flat line is on screen, it repaints nothing.
    void advanceFrame (double nowSeconds);

    // Whether the next frames would draw anything.
    bool isMoving() const noexcept;

    void setScopeSize (int width);

    // The artwork behind the display (at any multiple of its size), drawn by
    // the display itself so that its frames never repaint the window behind it.
    void setBackdrop (const juce::Image& image);

    float getLevel() const noexcept { return level.load(); }
    int getScopeSize() const noexcept { return scopeSize; }

    void paint (juce::Graphics&) override;
    void resized() override;

    // One frame at the given level and phase (paint takes the phase from the
    // clock). The frame is drawn at the graphics' own pixel size into a
    // picture kept from frame to frame: the artwork, the glows and the curve,
    // then one copy into the window.
    void drawFrame (juce::Graphics& g, float currentLevel, float phase);

private:
    // The rows the wave and its glows can reach at this level.
    juce::Rectangle<int> waveBand (float currentLevel) const;

    // The artwork at the frame's pixel size, made again when that changes.
    juce::Image backdropAt (float pixelScale, int width, int height);

    int scopeSize = 0;
    juce::Image backdrop, sizedBackdrop, frame;
    float backdropScale = 0.0f;
    WaveShape shape;
    WaveColumns columns;
    WaveGlow glow;
    bool drewFlatLine = false;
    juce::Rectangle<int> lastBand;
    std::atomic<float> level { 0.0f };
    float attackTime = 0.02f;
    float releaseTime = 0.2f;
    double samplesArrivedAt = 0.0;
    float levelWhenSamplesStopped = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScopeComponent)
};
