#pragma once

#include "FilterDesign.h"
#include "VoiceParameters.h"

// The fixed series of stages after the envelope: grit, punch, body, dark,
// crush, DC removal with a light smoother, the dark low shelf, gain with the
// note's fade and the normalised output saturator.
//
// A run of samples goes through in three steps: prepareRun computes what does
// not depend on the signal (the dark ring, the crush noise and wobble, the
// fade) for the whole run, process takes each sample through the recursive
// stages, and finishRun applies the output saturator to the whole run.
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

    // Whether this block's dark stage draws a noise value per sample (from the
    // voice's generator, after the waveform's own draw).
    bool usesDarkNoise() const noexcept { return darkOn; }

    // noteTimes drives the fade; darkNoise holds the dark stage's draws.
    void prepareRun (const float* noteTimes, const float* darkNoise, int numSamples);

    // The sample at position i of the run through grit, punch, body, dark,
    // crush, DC removal and the shelf.
    inline float process (float x, int i);

    // Gain, fade and the output saturator, in place.
    void finishRun (float* samples, int numSamples) const;

    void seedCrushRandom (juce::int64 seed) { crushRandom.setSeed (seed); }
    float getSmoothedOutput() const noexcept { return smoothedOutput; }

private:
    const VoiceParameters& parameters;
    juce::Random crushRandom;
    double currentSampleRate = 44100.0;

    // This block's parameter values.
    float grit = 0.0f, punch = 0.0f, dark = 0.0f, crush = 0.0f, gain = 0.0f, fadeTime = 1.0f;
    bool gritOn = false, punchOn = false, darkOn = false, crushOn = false;
    float gritDrive = 0.0f, crushNoiseDepth = 0.0f, crushDrive = 0.0f, crushBlend = 0.0f;
    int crushHoldLength = 1;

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

    // One run's signal-independent values.
    const float* runDarkNoise = nullptr;
    alignas (32) float darkRing[maxRunLength] {};
    alignas (32) float crushNoise[maxRunLength] {};
    alignas (32) float crushWobble[maxRunLength] {};
    alignas (32) float fades[maxRunLength] {};
};

float ToneChain::process (float x, int i)
{
    // Driven high band mixed back in.
    if (gritOn)
    {
        const auto h = gritHighPass.process (std::tanh (gritDrive * x));
        x = (1.0f - 0.7f * grit) * x + 0.7f * grit * h;
    }

    if (punchOn)
        x = x + punch * (std::tanh (2.2f * x) - x);

    // Always on: the saturated 80-300 Hz band thickens the body of the note.
    x = x + 0.25f * bodyLowPass.process (std::tanh (4.0f * bodyHighPass.process (x)));

    // Ring-modulated and noise-excited texture above 1200 Hz.
    if (darkOn)
    {
        const auto hi = darkHighPass.process (x);
        const auto lo = x - hi;
        const auto w = 2.0f * runDarkNoise[i] - 1.0f;
        const auto excited = darkRing[i] * hi + 0.2f * std::sqrt (std::abs (hi)) * darkNoiseHighPass.process (w);
        x = (1.0f - 0.3f * dark) * hi + 0.3f * dark * excited + lo;
    }

    // Sample-and-hold with noise, saturation and a wobbling level, low-passed
    // and blended in by the square of the amount.
    if (crushOn)
    {
        if (++crushCounter >= crushHoldLength)
            crushCounter = 0;

        if (crushCounter == 0)
            crushHeld = x;

        auto m = crushHeld + crushNoise[i] * crushNoiseDepth;
        m = m + crush * (std::tanh (crushDrive * m) - m);
        x = (1.0f - crushBlend) * x + crushBlend * crushLowPass.process (m * crushWobble[i]);
    }

    dcEstimate = 0.9999f * dcEstimate + (1.0f - 0.9999f) * x;
    smoothedOutput = 0.99f * (x - dcEstimate) + 0.01f * smoothedOutput;
    return darkShelf.process (smoothedOutput);
}
