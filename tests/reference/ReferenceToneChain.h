#pragma once

#include "processor/VoiceParameters.h"

#include <juce_dsp/juce_dsp.h>

// The tone chain of the per-sample reference voice: grit, punch, body, dark,
// crush, DC removal with a light smoother, the dark low shelf, gain with the
// note's fade and the normalised output saturator, one sample at a time.
class ReferenceToneChain
{
public:
    ReferenceToneChain (const VoiceParameters& parametersToUse, juce::Random& sharedRandom);

    // Designs the filters for a new sample rate and clears the stage states
    // that restart with the transport.
    void prepare (double sampleRate);

    // Renews the dark shelf from the "dark" parameter once per block.
    void beginBlock();

    // One sample through the whole chain; noteTime drives the fade.
    float process (float x, float noteTime);

    void seedCrushRandom (juce::int64 seed) { crushRandom.setSeed (seed); }
    float getSmoothedOutput() const noexcept { return smoothedOutput; }

private:
    using Filter = juce::dsp::IIR::Filter<float>;

    float processGrit (float x);
    float processPunch (float x) const;
    float processBody (float x);
    float processDark (float x);
    float processCrush (float x);
    float processDcAndSmoothing (float x);
    float processOutput (float shelved, float noteTime) const;

    const VoiceParameters& parameters;
    juce::Random& random;
    juce::Random crushRandom;
    double currentSampleRate = 44100.0;

    Filter gritHighPass;
    Filter bodyHighPass, bodyLowPass;
    Filter darkHighPass, darkNoiseHighPass;
    float darkOscPhase = 0.0f;
    Filter crushLowPass;
    int crushCounter = 0;
    float crushHeld = 0.0f;
    float crushLfoPhase = 0.0f;
    float dcEstimate = 0.0f;
    float smoothedOutput = 0.0f;
    Filter darkShelf;
};
