#include "ToneChain.h"

#include "VoiceMath.h"

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;
}

ToneChain::ToneChain (const VoiceParameters& parametersToUse)
    : parameters (parametersToUse)
{
    for (auto* filter : { &gritHighPass, &bodyHighPass, &bodyLowPass, &darkHighPass, &darkNoiseHighPass, &crushLowPass, &darkShelf })
        FilterDesign::passThrough (*filter);
}

void ToneChain::prepare (double sampleRate)
{
    currentSampleRate = sampleRate;
    dcEstimate = 0.0f;

    FilterDesign::lowShelf (darkShelf, sampleRate, 150.0f, 1.0f);
    FilterDesign::highPass (darkHighPass, sampleRate, 1200.0f);
    FilterDesign::highPass (darkNoiseHighPass, sampleRate, 4000.0f);
    darkOscPhase = 0.0f;

    crushLowPass.reset();
    FilterDesign::lowPass (crushLowPass, sampleRate, 8000.0f);
    crushCounter = 0;
    crushHeld = 0.0f;
    crushLfoPhase = 0.0f;

    FilterDesign::highPass (bodyHighPass, sampleRate, 80.0f);
    FilterDesign::lowPass (bodyLowPass, sampleRate, 300.0f);
    bodyHighPass.reset();
    bodyLowPass.reset();
}

void ToneChain::beginBlock()
{
    grit = readPlain (parameters.grit);
    punch = readPlain (parameters.punch);
    dark = readPlain (parameters.dark);
    crush = readPlain (parameters.crush);
    gain = readPlain (parameters.gain);
    fadeTime = (1.0f - readPlain (parameters.fade)) * 1.95f + 0.05f + 0.001f;

    gritOn = grit > 0.0001f;
    punchOn = punch > 0.001f;
    darkOn = dark > 0.0001f;
    crushOn = crush > 0.0001f;

    // The grit high-pass is designed on first use only.
    if (gritOn && ! gritHighPassReady)
    {
        FilterDesign::highPass (gritHighPass, currentSampleRate, 220.0f);
        gritHighPassReady = true;
    }

    const auto shelfGain = juce::Decibels::decibelsToGain (-2.0f * dark);
    FilterDesign::lowShelf (darkShelf, currentSampleRate, 150.0f, shelfGain);
}

void ToneChain::processRun (float* x, const float* noteTimes, const float* darkNoise, int numSamples)
{
    jassert (numSamples <= maxRunLength);

    if (gritOn)
        processGrit (x, numSamples);

    if (punchOn)
        processPunch (x, numSamples);

    processBodyAndDark (x, darkNoise, numSamples);

    if (crushOn)
        processCrush (x, numSamples);

    processDcShelfAndOutput (x, noteTimes, numSamples);
}

// Driven high band mixed back in.
void ToneChain::processGrit (float* x, int numSamples)
{
    const auto drive = 8.0f * grit + 2.0f;

    for (int i = 0; i < numSamples; ++i)
        driven[i] = drive * x[i];

    VoiceMath::tanh (driven, saturated, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto h = gritHighPass.process (saturated[i]);
        x[i] = (1.0f - 0.7f * grit) * x[i] + 0.7f * grit * h;
    }
}

void ToneChain::processPunch (float* x, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        driven[i] = 2.2f * x[i];

    VoiceMath::tanh (driven, saturated, numSamples);

    for (int i = 0; i < numSamples; ++i)
        x[i] = x[i] + punch * (saturated[i] - x[i]);
}

// Always on: the saturated 80-300 Hz band thickens the body of the note. Then,
// when "dark" is up, a ring-modulated and noise-excited texture above 1200 Hz.
void ToneChain::processBodyAndDark (float* x, const float* darkNoise, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        driven[i] = 4.0f * bodyHighPass.process (x[i]);

    VoiceMath::tanh (driven, saturated, numSamples);

    if (! darkOn)
    {
        for (int i = 0; i < numSamples; ++i)
            x[i] = x[i] + 0.25f * bodyLowPass.process (saturated[i]);

        return;
    }

    // The ring oscillator's phases, then its two sines over the run.
    const auto step = twoPi * 5600.0f / static_cast<float> (currentSampleRate);

    for (int i = 0; i < numSamples; ++i)
    {
        ringPhase[i] = darkOscPhase;
        ringDouble[i] = 2.0f * darkOscPhase;
        darkOscPhase += step;

        if (darkOscPhase > twoPi)
            darkOscPhase -= twoPi;
    }

    VoiceMath::sin (ringPhase, ringPhase, numSamples);
    VoiceMath::sin (ringDouble, ringDouble, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto body = x[i] + 0.25f * bodyLowPass.process (saturated[i]);

        const auto hi = darkHighPass.process (body);
        const auto lo = body - hi;
        const auto ring = ringPhase[i] + 0.5f * ringDouble[i];

        const auto w = 2.0f * darkNoise[i] - 1.0f;
        const auto excited = ring * hi + 0.2f * std::sqrt (std::abs (hi)) * darkNoiseHighPass.process (w);

        x[i] = (1.0f - 0.3f * dark) * hi + 0.3f * dark * excited + lo;
    }
}

// Sample-and-hold with noise, saturation and a wobbling level, low-passed and
// blended in by the square of the amount.
void ToneChain::processCrush (float* x, int numSamples)
{
    const auto holdLength = static_cast<int> (std::round (5.0f * crush + 1.0f));
    const auto noiseDepth = 0.00001f + (0.03f - 0.00001f) * crush;
    const auto drive = 10.0f * crush + 2.0f;

    // driven holds the held-and-noisy value m, saturated its tanh.
    for (int i = 0; i < numSamples; ++i)
    {
        if (++crushCounter >= holdLength)
            crushCounter = 0;

        if (crushCounter == 0)
            crushHeld = x[i];

        saturated[i] = crushHeld + (2.0f * crushRandom.nextFloat() - 1.0f) * noiseDepth;
        driven[i] = drive * saturated[i];
    }

    VoiceMath::tanh (driven, driven, numSamples);

    const auto step = static_cast<float> (juce::MathConstants<double>::twoPi * (40.0 * crush + 20.0) / currentSampleRate);

    for (int i = 0; i < numSamples; ++i)
    {
        crushLfoPhase += step;

        if (crushLfoPhase > twoPi)
            crushLfoPhase -= twoPi;

        ringPhase[i] = crushLfoPhase;
    }

    VoiceMath::sin (ringPhase, ringPhase, numSamples);
    const auto blend = crush * crush;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto held = saturated[i];
        const auto m = held + crush * (driven[i] - held);
        const auto wobbled = m * (0.6f + 0.4f * ringPhase[i]);
        x[i] = (1.0f - blend) * x[i] + blend * crushLowPass.process (wobbled);
    }
}

// DC removal with a light smoother and the dark shelf, then gain with the
// note's overall fade into a saturator normalised so that small signals keep
// their level, with a hard ceiling below full scale.
void ToneChain::processDcShelfAndOutput (float* x, const float* noteTimes, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
    {
        dcEstimate = 0.9999f * dcEstimate + (1.0f - 0.9999f) * x[i];
        smoothedOutput = 0.99f * (x[i] - dcEstimate) + 0.01f * smoothedOutput;
        const auto shelved = darkShelf.process (smoothedOutput);
        const auto fade = std::exp (-noteTimes[i] / fadeTime);
        driven[i] = 1.1f * gain * shelved * fade;
    }

    VoiceMath::tanh (driven, saturated, numSamples);
    const auto normalisation = std::tanh (1.1f);

    for (int i = 0; i < numSamples; ++i)
        x[i] = juce::jlimit (-0.97f, 0.97f, saturated[i] / normalisation);
}
