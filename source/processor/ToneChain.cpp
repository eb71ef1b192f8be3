#include "ToneChain.h"

#include "math/VoiceMath.h"

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;
}

ToneChain::ToneChain (const VoiceParameters& parametersToUse)
    : parameters (parametersToUse)
{
    for (auto* filter : { &boostLowPass, &gritHighPass, &bodyHighPass, &bodyLowPass, &darkHighPass, &darkNoiseHighPass, &crushLowPass, &output.shelf })
        FilterDesign::passThrough (*filter);
}

// Every filter is designed for this rate and every stage state cleared, so
// the first note after a rate change carries nothing from before.
void ToneChain::prepare (double sampleRate)
{
    currentSampleRate = sampleRate;
    output.dcEstimate = 0.0f;
    output.smoothed = 0.0f;

    FilterDesign::lowPass (boostLowPass, sampleRate, 120.0f);
    FilterDesign::highPass (gritHighPass, sampleRate, 220.0f);
    FilterDesign::highPass (bodyHighPass, sampleRate, 80.0f);
    FilterDesign::lowPass (bodyLowPass, sampleRate, 300.0f);
    FilterDesign::highPass (darkHighPass, sampleRate, 1200.0f);
    FilterDesign::highPass (darkNoiseHighPass, sampleRate, 4000.0f);
    FilterDesign::lowPass (crushLowPass, sampleRate, 8000.0f);
    FilterDesign::lowShelf (output.shelf, sampleRate, 150.0f, 1.0f);
    shelfDark = std::numeric_limits<float>::quiet_NaN();

    for (auto* filter : { &boostLowPass, &gritHighPass, &bodyHighPass, &bodyLowPass, &darkHighPass, &darkNoiseHighPass, &crushLowPass, &output.shelf })
        filter->reset();

    darkOscPhase = 0.0f;
    crushCounter = 0;
    crushHeld = 0.0f;
    crushLfoPhase = 0.0f;
}

void ToneChain::beginBlock()
{
    const auto boost = readPlain (parameters.boost);
    boostGain = boost * boost;
    grit = readPlain (parameters.grit);
    punch = readPlain (parameters.punch);
    dark = readPlain (parameters.dark);
    crush = readPlain (parameters.crush);
    outputLevel = 1.1f * readPlain (parameters.gain);
    fadeTime = fadeTimeFor (readPlain (parameters.fade));

    boostOn = boost > 0.0001f;
    gritOn = grit > 0.0001f;
    punchOn = punch > 0.001f;
    darkOn = dark > 0.0001f;
    crushOn = crush > 0.0001f;

    crushHoldLength = static_cast<int> (std::round (5.0f * crush + 1.0f));
    crushNoiseDepth = 0.00001f + (0.03f - 0.00001f) * crush;
    crushDrive = 10.0f * crush + 2.0f;

    // The shelf follows "dark"; the same value gives the same design, so it is
    // redesigned only when the value moves.
    if (dark != shelfDark)
    {
        const auto shelfGain = FilterDesign::decibelsToGain (-2.0f * dark);
        FilterDesign::lowShelf (output.shelf, currentSampleRate, 150.0f, shelfGain);
        shelfDark = dark;
    }
}

// Each segment below works on register copies of its filter states, stores
// them back at its end and then runs its saturator over the whole run
// (driven in, saturated out).
void ToneChain::processRun (float* x, const float* envelope, float envelopeScale, const float* noteTimes, const float* darkNoise, int numSamples)
{
    jassert (numSamples <= maxRunLength);

    computeModulations (noteTimes, numSamples);
    processBoostAndEnvelope (x, envelope, envelopeScale, darkNoise, numSamples);

    if (gritOn)
        processGrit (x, numSamples);

    if (punchOn)
        processPunch (x, numSamples);

    processBodyDarkAndHold (x, numSamples);

    if (crushOn)
        processCrushAndTail (x, numSamples);

    processOutput (x, numSamples);
}

// What does not depend on the signal: the note's fade, the dark stage's ring
// oscillator and the crush stage's noise and level wobble.
void ToneChain::computeModulations (const float* noteTimes, int numSamples)
{
    const auto fadeLength = fadeTime;

    for (int i = 0; i < numSamples; ++i)
        fade[i] = -noteTimes[i] / fadeLength;

    VoiceMath::exp (fade, fade, numSamples);

    if (darkOn)
    {
        const auto step = twoPi * 5600.0f / static_cast<float> (currentSampleRate);

        for (int i = 0; i < numSamples; ++i)
        {
            ring[i] = darkOscPhase;
            ringDouble[i] = 2.0f * darkOscPhase;
            darkOscPhase += step;

            if (darkOscPhase > twoPi)
                darkOscPhase -= twoPi;
        }

        VoiceMath::sin (ring, ring, numSamples);
        VoiceMath::sin (ringDouble, ringDouble, numSamples);

        for (int i = 0; i < numSamples; ++i)
            ring[i] = ring[i] + 0.5f * ringDouble[i];
    }

    if (crushOn)
    {
        const auto step = static_cast<float> (juce::MathConstants<double>::twoPi * (40.0 * crush + 20.0) / currentSampleRate);

        crushRandom.fill (crushNoise, numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            crushNoise[i] = (2.0f * crushNoise[i] - 1.0f) * crushNoiseDepth;
            crushLfoPhase += step;

            if (crushLfoPhase > twoPi)
                crushLfoPhase -= twoPi;

            crushWobble[i] = crushLfoPhase;
        }

        VoiceMath::sin (crushWobble, crushWobble, numSamples);
    }
}

float ToneChain::nextDrive (float x, Biquad& bodyBand) const noexcept
{
    return punchOn ? 2.2f * x : 4.0f * bodyBand.process (x);
}

// The band below 120 Hz added back in, scaled by the square of "boost" (while
// the boost is off its filter is not run, so its state stays frozen), then the
// envelope. The dark stage's noise band depends on nothing else, so it is
// filtered here, where its filter's latency overlaps the boost's.
void ToneChain::processBoostAndEnvelope (float* x, const float* envelope, float envelopeScale, const float* darkNoise, int numSamples)
{
    auto boost = boostLowPass;
    auto bodyBand = bodyHighPass;
    auto noiseBand = darkNoiseHighPass;
    const auto gritDrive = 8.0f * grit + 2.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        auto v = x[i];

        if (boostOn)
            v = v + boostGain * boost.process (v);

        v = envelope[i] * v * envelopeScale;
        x[i] = v;
        driven[i] = gritOn ? gritDrive * v : nextDrive (v, bodyBand);

        if (darkOn)
            darkExcitation[i] = noiseBand.process (2.0f * darkNoise[i] - 1.0f);
    }

    boostLowPass = boost;
    bodyHighPass = bodyBand;
    darkNoiseHighPass = noiseBand;
    VoiceMath::tanh (driven, saturated, numSamples);
}

// Driven high band mixed back in.
void ToneChain::processGrit (float* x, int numSamples)
{
    auto highBand = gritHighPass;
    auto bodyBand = bodyHighPass;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto h = highBand.process (saturated[i]);
        const auto v = (1.0f - 0.7f * grit) * x[i] + 0.7f * grit * h;
        x[i] = v;
        driven[i] = nextDrive (v, bodyBand);
    }

    gritHighPass = highBand;
    bodyHighPass = bodyBand;
    VoiceMath::tanh (driven, saturated, numSamples);
}

void ToneChain::processPunch (float* x, int numSamples)
{
    auto bodyBand = bodyHighPass;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto v = x[i] + punch * (saturated[i] - x[i]);
        x[i] = v;
        driven[i] = 4.0f * bodyBand.process (v);
    }

    bodyHighPass = bodyBand;
    VoiceMath::tanh (driven, saturated, numSamples);
}

// Always on: the saturated 80-300 Hz band thickens the body of the note. Then,
// when "dark" is up, a ring-modulated and noise-excited texture above 1200 Hz,
// and the crush stage's sample-and-hold with noise.
void ToneChain::processBodyDarkAndHold (float* x, int numSamples)
{
    auto bodyBand = bodyLowPass;
    auto darkBand = darkHighPass;
    auto counter = crushCounter;
    auto hold = crushHeld;
    auto tail = output;

    for (int i = 0; i < numSamples; ++i)
    {
        auto v = x[i] + 0.25f * bodyBand.process (saturated[i]);

        if (darkOn)
        {
            const auto hi = darkBand.process (v);
            const auto lo = v - hi;
            const auto excited = ring[i] * hi + 0.2f * std::sqrt (std::abs (hi)) * darkExcitation[i];
            v = (1.0f - 0.3f * dark) * hi + 0.3f * dark * excited + lo;
        }

        if (crushOn)
        {
            if (++counter >= crushHoldLength)
                counter = 0;

            if (counter == 0)
                hold = v;

            x[i] = v;
            held[i] = hold + crushNoise[i];
            driven[i] = crushDrive * held[i];
        }
        else
        {
            driven[i] = tail.drive (v, outputLevel, fade[i]);
        }
    }

    bodyLowPass = bodyBand;
    darkHighPass = darkBand;
    crushCounter = counter;
    crushHeld = hold;
    output = tail;
    VoiceMath::tanh (driven, saturated, numSamples);
}

// The saturated held value with its wobbling level, low-passed and blended in
// by the square of the amount.
void ToneChain::processCrushAndTail (float* x, int numSamples)
{
    auto lowPass = crushLowPass;
    auto tail = output;
    const auto blend = crush * crush;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto m = held[i] + crush * (saturated[i] - held[i]);
        const auto wobbled = m * (0.6f + 0.4f * crushWobble[i]);
        const auto v = (1.0f - blend) * x[i] + blend * lowPass.process (wobbled);
        driven[i] = tail.drive (v, outputLevel, fade[i]);
    }

    crushLowPass = lowPass;
    output = tail;
    VoiceMath::tanh (driven, saturated, numSamples);
}

// The output saturator is normalised so that small signals keep their level,
// with a hard ceiling below full scale.
void ToneChain::processOutput (float* x, int numSamples)
{
    const auto normalisation = VoiceMath::tanh (1.1f);

    for (int i = 0; i < numSamples; ++i)
        x[i] = juce::jlimit (-0.97f, 0.97f, saturated[i] / normalisation);
}
