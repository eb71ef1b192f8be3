#include "ToneChain.h"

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

    gritDrive = 8.0f * grit + 2.0f;
    crushHoldLength = static_cast<int> (std::round (5.0f * crush + 1.0f));
    crushNoiseDepth = 0.00001f + (0.03f - 0.00001f) * crush;
    crushDrive = 10.0f * crush + 2.0f;
    crushBlend = crush * crush;

    const auto shelfGain = juce::Decibels::decibelsToGain (-2.0f * dark);
    FilterDesign::lowShelf (darkShelf, currentSampleRate, 150.0f, shelfGain);
}

void ToneChain::prepareRun (const float* noteTimes, const float* darkNoise, int numSamples)
{
    runDarkNoise = darkNoise;

    if (darkOn)
    {
        const auto step = twoPi * 5600.0f / static_cast<float> (currentSampleRate);

        for (int i = 0; i < numSamples; ++i)
        {
            darkRing[i] = darkOscPhase;
            darkOscPhase += step;

            if (darkOscPhase > twoPi)
                darkOscPhase -= twoPi;
        }

        for (int i = 0; i < numSamples; ++i)
            darkRing[i] = std::sin (darkRing[i]) + 0.5f * std::sin (2.0f * darkRing[i]);
    }

    if (crushOn)
    {
        const auto step = static_cast<float> (juce::MathConstants<double>::twoPi * (40.0 * crush + 20.0) / currentSampleRate);

        for (int i = 0; i < numSamples; ++i)
        {
            crushNoise[i] = 2.0f * crushRandom.nextFloat() - 1.0f;
            crushLfoPhase += step;

            if (crushLfoPhase > twoPi)
                crushLfoPhase -= twoPi;

            crushWobble[i] = crushLfoPhase;
        }

        for (int i = 0; i < numSamples; ++i)
            crushWobble[i] = 0.6f + 0.4f * std::sin (crushWobble[i]);
    }

    for (int i = 0; i < numSamples; ++i)
        fades[i] = std::exp (-noteTimes[i] / fadeTime);
}

// The note's overall fade into a saturator normalised so that small signals
// keep their level, with a hard ceiling below full scale.
void ToneChain::finishRun (float* samples, int numSamples) const
{
    const auto normalisation = std::tanh (1.1f);

    for (int i = 0; i < numSamples; ++i)
    {
        auto o = std::tanh (1.1f * gain * samples[i] * fades[i]) / normalisation;
        o = o < -0.97f ? -0.97f : o;
        samples[i] = o > 0.97f ? 0.97f : o;
    }
}
