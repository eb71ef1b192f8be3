#pragma once

#include <juce_core/juce_core.h>

// How a sound is rendered: rate, block size, the length limit, the noise seed
// and any parameters set by plain value after the sound's preset.
struct RenderSettings
{
    // The longest a one-shot rings when nothing shorter is asked for, in the
    // renderer and the window's bounce alike: a note ends sooner once it has
    // died away (below -90 dBFS), and every factory preset has by then (the
    // longest tails, "Endless Sustain" and "Doom Drone", die away in under 17 s
    // on any note at any rate).
    static constexpr double longestOneShotSeconds = 20.0;

    juce::StringPairArray parameterValues; // identifier -> plain value, in the order given
    juce::StringArray parameterOrder;

    double lengthSeconds = longestOneShotSeconds;
    double sampleRate = 48000.0;
    int blockSize = 512;
    juce::int64 seed = 808;
};
