#pragma once

#include <juce_core/juce_core.h>

// How a sound is rendered: rate, block size, the length limit, the noise seed
// and any parameters set by plain value after the sound's preset.
struct RenderSettings
{
    juce::StringPairArray parameterValues; // identifier -> plain value, in the order given
    juce::StringArray parameterOrder;

    double lengthSeconds = 3.0;
    double sampleRate = 48000.0;
    int blockSize = 512;
    juce::int64 seed = 808;
};
