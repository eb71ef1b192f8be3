#pragma once

#include "FilterDesign.h"
#include "VoiceParameters.h"

// The fixed series of stages after the envelope: grit, punch, body, dark,
// crush, DC removal with a light smoother, the dark low shelf, gain with the
// note's fade and the normalised output saturator.
//
// A run of samples goes through stage by stage: each saturator over the whole
// run at once, each recursive filter in its own loop. Every value is the same
// float computation, in the same order, as taking one sample at a time
// through the whole series.
class ToneChain
{
public:
    static constexpr int maxRunLength = 256;

    explicit ToneChain (const VoiceParameters& parametersToUse);

    // Designs the filters for a new sample rate and clears the stage states
    // that restart with the transport.
    void prepare (double sampleRate);

    // Reads the parameters for the block and renews the dark shelf from "dark".
    void beginBlock();

    // Whether this block's dark stage takes a noise value per sample (drawn
    // from the voice's generator, after the waveform's own draw).
    bool usesDarkNoise() const noexcept { return darkOn; }

    // The run through every stage, in place. noteTimes drives the fade;
    // darkNoise holds the dark stage's draws when it uses them.
    void processRun (float* samples, const float* noteTimes, const float* darkNoise, int numSamples);

    void seedCrushRandom (juce::int64 seed) { crushRandom.setSeed (seed); }
    float getSmoothedOutput() const noexcept { return smoothedOutput; }

private:
    void processGrit (float* x, int numSamples);
    void processPunch (float* x, int numSamples);
    void processBodyAndDark (float* x, const float* darkNoise, int numSamples);
    void processCrush (float* x, int numSamples);
    void processDcShelfAndOutput (float* x, const float* noteTimes, int numSamples);

    const VoiceParameters& parameters;
    juce::Random crushRandom;
    double currentSampleRate = 44100.0;

    // This block's parameter values.
    float grit = 0.0f, punch = 0.0f, dark = 0.0f, crush = 0.0f, gain = 0.0f, fadeTime = 1.0f;
    bool gritOn = false, punchOn = false, darkOn = false, crushOn = false;

    Biquad gritHighPass;
    bool gritHighPassReady = false;
    Biquad bodyHighPass, bodyLowPass;
    Biquad darkHighPass, darkNoiseHighPass;
    float darkOscPhase = 0.0f;
    Biquad crushLowPass;
    int crushCounter = 0;
    float crushHeld = 0.0f;
    float crushLfoPhase = 0.0f;
    float dcEstimate = 0.0f;
    float smoothedOutput = 0.0f;
    Biquad darkShelf;

    // Scratch for one run: a stage's saturator input, then its output.
    alignas (64) float driven[maxRunLength] {};
    alignas (64) float saturated[maxRunLength] {};
    alignas (64) float ringPhase[maxRunLength] {};
    alignas (64) float ringDouble[maxRunLength] {};
};
