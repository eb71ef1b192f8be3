#pragma once

#include "FilterDesign.h"
#include "NoiseSource.h"
#include "VoiceParameters.h"

// The fixed series of stages after the waveform: the low boost, the envelope,
// grit, punch, body, dark, crush, DC removal with a light smoother, the dark
// low shelf, gain with the note's fade and the normalised output saturator.
//
// A run of samples goes through in segments that end at a saturator: each
// segment's recursive filters run together in one sample loop (so their
// latencies overlap), then the saturator runs over the whole run at once.
// Every value is the same float computation, in the same order, as taking one
// sample at a time through the whole series.
class ToneChain
{
public:
    static constexpr int maxRunLength = 256;

    explicit ToneChain (const VoiceParameters& parametersToUse);

    // Designs the filters for a new sample rate and clears the stage states
    // that restart with the transport.
    void prepare (double sampleRate);

    // Reads the parameters for the block and renews the dark shelf when "dark" has moved.
    void beginBlock();

    // How long the whole note takes to fade by a factor of e, in seconds, for
    // a "fade" setting: higher is shorter.
    static float fadeTimeFor (float fadeAmount) noexcept { return (1.0f - fadeAmount) * 1.95f + 0.05f + 0.001f; }

    // Whether this block's dark stage takes a noise value per sample (drawn
    // from the voice's generator, after the waveform's own draw).
    bool usesDarkNoise() const noexcept { return darkOn; }

    // The run through every stage, in place. envelope holds the level per
    // sample, applied with envelopeScale; noteTimes drives the fade;
    // darkNoise holds the dark stage's draws when it uses them.
    void processRun (float* samples, const float* envelope, float envelopeScale, const float* noteTimes, const float* darkNoise, int numSamples);

    void seedCrushRandom (juce::int64 seed) { crushRandom.setSeed (seed); }
    float getSmoothedOutput() const noexcept { return output.smoothed; }

private:
    void computeModulations (const float* noteTimes, int numSamples);
    void processBoostAndEnvelope (float* x, const float* envelope, float envelopeScale, const float* darkNoise, int numSamples);
    void processGrit (float* x, int numSamples);
    void processPunch (float* x, int numSamples);
    void processBodyDarkAndHold (float* x, int numSamples);
    void processCrushAndTail (float* x, int numSamples);
    void processOutput (float* x, int numSamples);

    // The next saturator's input once grit is done: punch's while punch is on,
    // else the body band's.
    float nextDrive (float x, Biquad& bodyBand) const noexcept;

    const VoiceParameters& parameters;
    NoiseSource crushRandom;
    double currentSampleRate = 44100.0;

    // This block's parameter values.
    float boostGain = 0.0f, grit = 0.0f, punch = 0.0f, dark = 0.0f, crush = 0.0f, fadeTime = 1.0f;
    float outputLevel = 0.0f; // "gain" times 1.1, the output saturator's drive
    bool boostOn = false, gritOn = false, punchOn = false, darkOn = false, crushOn = false;
    int crushHoldLength = 1;
    float crushNoiseDepth = 0.0f, crushDrive = 0.0f;

    Biquad boostLowPass;
    Biquad gritHighPass;
    Biquad bodyHighPass, bodyLowPass;
    Biquad darkHighPass, darkNoiseHighPass;
    float darkOscPhase = 0.0f;
    Biquad crushLowPass;
    int crushCounter = 0;
    float crushHeld = 0.0f;
    float crushLfoPhase = 0.0f;

    // DC removal with a light smoother and the dark shelf, then the output
    // level with the note's overall fade: the output saturator's input.
    struct OutputFilters
    {
        float drive (float x, float level, float fade) noexcept
        {
            dcEstimate = 0.9999f * dcEstimate + (1.0f - 0.9999f) * x;
            smoothed = 0.99f * (x - dcEstimate) + 0.01f * smoothed;
            return level * shelf.process (smoothed) * fade;
        }

        float dcEstimate = 0.0f;
        float smoothed = 0.0f;
        Biquad shelf;
    };

    OutputFilters output;
    float shelfDark = std::numeric_limits<float>::quiet_NaN(); // the "dark" value the shelf was designed for

    // Scratch for one run: a saturator's input, then its output; the values
    // that do not depend on the signal (fade, ring oscillator, dark noise
    // band, crush wobble and noise), computed ahead of their use.
    alignas (64) float driven[maxRunLength] {};
    alignas (64) float saturated[maxRunLength] {};
    alignas (64) float held[maxRunLength] {};
    alignas (64) float fade[maxRunLength] {};
    alignas (64) float ring[maxRunLength] {};
    alignas (64) float ringDouble[maxRunLength] {};
    alignas (64) float darkExcitation[maxRunLength] {};
    alignas (64) float crushWobble[maxRunLength] {};
    alignas (64) float crushNoise[maxRunLength] {};
};
