/*
 * Shapes a voice sample by sample through grit, punch, body, dark and crush stages, a DC blocker
 * with light smoothing, a low shelf tied to the dark parameter, and an output fade and saturator.
 * prepare designs the fixed filters and clears every state; beginBlock redesigns the shelf and
 * belongs before each block's samples; process then runs once per sample, in stage order. The dark
 * stage draws noise from the random generator lent by the owner, so its draws interleave with the
 * owner's.
 */
#include "ReferenceToneChain.h"

#include "ReferenceFilterDesign.h"
#include "processor/math/VoiceMath.h"

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;
}

ReferenceToneChain::ReferenceToneChain (const VoiceParameters& parametersToUse, juce::Random& sharedRandom)
    : parameters (parametersToUse),
      random (sharedRandom)
{
    for (auto* filter : { &gritHighPass, &bodyHighPass, &bodyLowPass, &darkHighPass, &darkNoiseHighPass, &crushLowPass, &darkShelf })
        ReferenceFilterDesign::passThrough (*filter);
}

void ReferenceToneChain::prepare (double sampleRate)
{
    currentSampleRate = sampleRate;
    dcEstimate = 0.0f;
    smoothedOutput = 0.0f;

    ReferenceFilterDesign::highPass (gritHighPass, sampleRate, 220.0f);
    // The shelf starts flat, gain 1, until the first beginBlock.
    ReferenceFilterDesign::lowShelf (darkShelf, sampleRate, 150.0f, 1.0f);
    ReferenceFilterDesign::highPass (darkHighPass, sampleRate, 1200.0f);
    ReferenceFilterDesign::highPass (darkNoiseHighPass, sampleRate, 4000.0f);
    ReferenceFilterDesign::lowPass (crushLowPass, sampleRate, 8000.0f);
    ReferenceFilterDesign::highPass (bodyHighPass, sampleRate, 80.0f);
    ReferenceFilterDesign::lowPass (bodyLowPass, sampleRate, 300.0f);

    // Designing writes only coefficients, so filter state is cleared here.
    for (auto* filter : { &gritHighPass, &bodyHighPass, &bodyLowPass, &darkHighPass, &darkNoiseHighPass, &crushLowPass, &darkShelf })
        filter->reset();

    darkOscPhase = 0.0f;
    crushCounter = 0;
    crushHeld = 0.0f;
    crushLfoPhase = 0.0f;
}

void ReferenceToneChain::beginBlock()
{
    // The shelf drops 2 dB per unit of dark: a dark of 3 gives -6 dB, about 0.5.
    const auto shelfGain = FilterDesign::decibelsToGain (-2.0f * readPlain (parameters.dark));
    ReferenceFilterDesign::lowShelf (darkShelf, currentSampleRate, 150.0f, shelfGain);
}

float ReferenceToneChain::process (float x, float noteTime)
{
    x = processGrit (x);
    x = processPunch (x);
    x = processBody (x);
    x = processDark (x);
    x = processCrush (x);
    const auto shelved = darkShelf.processSample (processDcAndSmoothing (x));
    return processOutput (shelved, noteTime);
}

// Driven high band mixed back in.
float ReferenceToneChain::processGrit (float x)
{
    const auto amount = readPlain (parameters.grit);

    // The negated test also bypasses on a NaN amount.
    if (! (amount > 0.0001f))
        return x;

    // Drive runs from 2 at amount 0 to 10 at amount 1; at amount 1 the mix is 0.3 dry and 0.7
    // band.
    const auto h = gritHighPass.processSample (VoiceMath::tanh ((8.0f * amount + 2.0f) * x));
    return (1.0f - 0.7f * amount) * x + 0.7f * amount * h;
}

float ReferenceToneChain::processPunch (float x) const
{
    const auto amount = readPlain (parameters.punch);

    if (! (amount > 0.001f))
        return x;

    return x + amount * (VoiceMath::tanh (2.2f * x) - x);
}

// Always on: the saturated 80-300 Hz band thickens the body of the note.
float ReferenceToneChain::processBody (float x)
{
    const auto band = bodyHighPass.processSample (x);
    return x + 0.25f * bodyLowPass.processSample (VoiceMath::tanh (4.0f * band));
}

// Ring-modulated and noise-excited texture above 1200 Hz.
float ReferenceToneChain::processDark (float x)
{
    const auto amount = readPlain (parameters.dark);

    if (! (amount > 0.0001f))
        return x;

    const auto hi = darkHighPass.processSample (x);
    // lo is the complement of hi, so hi + lo rebuilds x and only the band above 1200 Hz is
    // altered.
    const auto lo = x - hi;

    const auto p = darkOscPhase;
    const auto ring = VoiceMath::sin (p) + 0.5f * VoiceMath::sin (2.0f * p);
    // At 48 kHz the 5600 Hz step is about 0.733 rad, below 2π, so one subtraction keeps the phase
    // wrapped.
    darkOscPhase += twoPi * 5600.0f / static_cast<float> (currentSampleRate);

    if (darkOscPhase > twoPi)
        darkOscPhase -= twoPi;

    const auto w = 2.0f * random.nextFloat() - 1.0f;
    // The noise is scaled by the square root of the band's level, so it follows the band.
    const auto excited = ring * hi + 0.2f * std::sqrt (std::abs (hi)) * darkNoiseHighPass.processSample (w);

    return (1.0f - 0.3f * amount) * hi + 0.3f * amount * excited + lo;
}

// Sample-and-hold with noise, saturation and a wobbling level, low-passed and
// blended in by the square of the amount.
float ReferenceToneChain::processCrush (float x)
{
    const auto amount = readPlain (parameters.crush);

    if (! (amount > 0.0001f))
        return x;

    // Hold length runs from 1 sample at amount 0 to 6 at amount 1; amount 0.5 gives round(3.5) =
    // 4.
    const auto holdLength = static_cast<int> (std::round (5.0f * amount + 1.0f));

    // The counter cycles from 0 to holdLength - 1, taking a new sample at each 0, so each value is
    // held holdLength samples.
    if (++crushCounter >= holdLength)
        crushCounter = 0;

    if (crushCounter == 0)
        crushHeld = x;

    auto m = crushHeld + (2.0f * crushRandom.nextFloat() - 1.0f) * (0.00001f + (0.03f - 0.00001f) * amount);
    m = m + amount * (VoiceMath::tanh ((10.0f * amount + 2.0f) * m) - m);

    // The wobble rate runs from 20 Hz at amount 0 to 60 Hz at amount 1.
    crushLfoPhase += static_cast<float> (juce::MathConstants<double>::twoPi * (40.0 * amount + 20.0) / currentSampleRate);

    if (crushLfoPhase > twoPi)
        crushLfoPhase -= twoPi;

    // The level wobbles between 0.2 and 1.0.
    const auto wobbled = m * (0.6f + 0.4f * VoiceMath::sin (crushLfoPhase));
    // Amount 0.5 gives only 25 percent of the crushed signal.
    const auto blend = amount * amount;
    return (1.0f - blend) * x + blend * crushLowPass.processSample (wobbled);
}

float ReferenceToneChain::processDcAndSmoothing (float x)
{
    // A one-pole mean with a time constant of about 10000 samples, roughly 0.21 s at 48 kHz.
    dcEstimate = 0.9999f * dcEstimate + (1.0f - 0.9999f) * x;
    smoothedOutput = 0.99f * (x - dcEstimate) + 0.01f * smoothedOutput;
    return smoothedOutput;
}

// Gain with the note's overall fade into a saturator normalised so that small
// signals keep their level, with a hard ceiling below full scale.
float ReferenceToneChain::processOutput (float shelved, float noteTime) const
{
    // A fade of 0 gives 2.001 s, a fade of 1 gives 0.051 s.
    const auto fadeTime = (1.0f - readPlain (parameters.fade)) * 1.95f + 0.05f + 0.001f;
    const auto fade = VoiceMath::exp (-noteTime / fadeTime);
    // A product of 1 gives exactly 1 after the division, which the clamp then holds to 0.97.
    const auto o = VoiceMath::tanh (1.1f * readPlain (parameters.gain) * shelved * fade) / VoiceMath::tanh (1.1f);
    return juce::jlimit (-0.97f, 0.97f, o);
}
