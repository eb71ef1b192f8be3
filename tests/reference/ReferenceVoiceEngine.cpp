#include "ReferenceVoiceEngine.h"

#include "ReferenceFilterDesign.h"
#include "processor/MidiEvents.h"
#include "processor/math/VoiceMath.h"

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;

enum RetriggerState
{
    noFade = 0,
    fadingOut = 1,
    fadingIn = 2
};
} // namespace

ReferenceVoiceEngine::ReferenceVoiceEngine (const VoiceParameters& parametersToUse)
    : parameters (parametersToUse)
{
    ReferenceFilterDesign::passThrough (boostLowPass);
}

void ReferenceVoiceEngine::prepare (double sampleRate)
{
    currentSampleRate = sampleRate;

    noteTime = 0.0f;
    phase = 0.0f;
    baseFrequency = 0.0f;
    clickTime = 0.02f;
    noteStarted = false;

    heldKeys.clear();
    soundingNote = 0;
    slideOffset = 0.0f;
    slideStep = 0.0f;
    slideSamplesLeft = 0;
    bendFactor = 1.0f;
    velocityGain = 1.0f;
    pendingVelocityGain = 1.0f;
    silenceGain = 1.0f;
    silenceStep = 0.0f;
    silenceSamplesLeft = 0;
    quietSamples = 0;

    boostLowPass.reset();
    ReferenceFilterDesign::lowPass (boostLowPass, sampleRate, 120.0f);

    toneChain.prepare (sampleRate);

    retriggerLength = juce::jlimit (16, 128, static_cast<int> (std::round (sampleRate * 0.00075)));
    retriggerState = noFade;
    retriggerCounter = 0;
    pendingFrequency = 0.0f;
}

float ReferenceVoiceEngine::noteFrequency (int noteNumber)
{
    return static_cast<float> (440.0 * std::pow (2.0, (noteNumber - 105) / 12.0));
}

// A restart is heard even after all sound off silenced the voice.
void ReferenceVoiceEngine::restart (int noteNumber)
{
    silenceGain = 1.0f;
    silenceSamplesLeft = 0;
    baseFrequency = noteFrequency (noteNumber);
    soundingNote = noteNumber;
    slideOffset = 0.0f;
    slideSamplesLeft = 0;
    noteTime = 0.0f;
    clickTime = 0.0f;
    noteStarted = true;
    quietSamples = 0;
}

void ReferenceVoiceEngine::seedRandom (juce::int64 seed)
{
    random.setSeed (seed);
    toneChain.seedCrushRandom (seed + 1);
}

void ReferenceVoiceEngine::render (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& events, std::atomic<int>& lastNoteNumber, int testNote)
{
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    const auto speedFactor = parameters.speedActive->get() ? readPlain (parameters.speed) : 1.0f;
    const auto phaseScale = speedFactor / static_cast<float> (currentSampleRate);
    const auto sampleStep = 1.0f / static_cast<float> (currentSampleRate);
    auto nextEvent = events.cbegin();

    // A block of no samples: its events act at once.
    if (numSamples == 0)
    {
        for (const auto event : events)
            handleEvent (event, lastNoteNumber);

        return;
    }

    toneChain.beginBlock();

    // Transpose and Fine Tune, once a block; untuned exactly one.
    const auto semitones = readPlain (parameters.transpose) + 0.01f * readPlain (parameters.fineTune);
    tuning = semitones == 0.0f ? 1.0f : VoiceMath::exp (semitones * 0.057762265f);

    buffer.clear();
    auto* const* channels = buffer.getArrayOfWritePointers();

    for (int i = 0; i < numSamples; ++i)
    {
        for (; nextEvent != events.cend() && (*nextEvent).samplePosition <= i; ++nextEvent)
            if ((*nextEvent).samplePosition == i)
                handleEvent (*nextEvent, lastNoteNumber);

        if (i == 0 && testNote >= 0)
            strike (testNote, 127, lastNoteNumber);

        if (! noteStarted)
            continue;

        const auto increment = computePhaseIncrement (phaseScale);
        const auto y = processBoost (computeWaveform());

        // The phase wraps once per cycle and every waveform term, including the
        // non-integer multiples, reads the wrapped value: the jump at the wrap is
        // part of the timbre.
        phase += increment;

        if (phase >= twoPi)
            phase -= twoPi;

        const auto x = computeEnvelope (sampleStep) * y * speedFactor;
        const auto out = toneChain.process (x, noteTime) * retriggerGain() * (velocityGain * silenceGain);

        for (int channel = 0; channel < numChannels; ++channel)
            channels[channel][i] = out;

        updateRetrigger();
        advanceSlide();
        advanceSilence();
        noteTime += sampleStep;
        clickTime += sampleStep;
        countQuietSample (out);
    }
}

// A second of output below 2^-25 in a row since the last struck note puts
// the voice to rest from the next sample on, unless a note's fade is running.
void ReferenceVoiceEngine::countQuietSample (float out)
{
    quietSamples = std::abs (out) < 0x1p-25f ? quietSamples + 1 : 0;

    if (static_cast<double> (quietSamples) >= currentSampleRate && retriggerState == noFade)
        noteStarted = false;
}

// Note-ons strike, or slide while another key is held and "slide" is above
// zero; releasing the newest key slides back to the newest one still held;
// the wheel bends from its own sample on.
void ReferenceVoiceEngine::handleEvent (const juce::MidiMessageMetadata& event, std::atomic<int>& lastNoteNumber)
{
    const auto slideTime = readPlain (parameters.slide);

    if (MidiEvents::isNoteStart (event))
    {
        const auto key = MidiEvents::noteNumber (event);
        auto anotherHeld = std::any_of (heldKeys.begin(), heldKeys.end(), [key] (int k)
                                        {
                                            return k != key;
                                        });

        // Keys held while the note died away no longer count.
        if (anotherHeld && hasDiedAway())
        {
            heldKeys.clear();
            anotherHeld = false;
        }
        heldKeys.erase (std::remove (heldKeys.begin(), heldKeys.end(), key), heldKeys.end());
        heldKeys.push_back (key);

        if (slideTime > 0.0f && anotherHeld)
            slideTo (key, lastNoteNumber);
        else
            strike (key, MidiEvents::velocity (event), lastNoteNumber);
    }
    else if (MidiEvents::isNoteEnd (event))
    {
        const auto key = MidiEvents::noteNumber (event);
        const auto wasNewest = ! heldKeys.empty() && heldKeys.back() == key;
        heldKeys.erase (std::remove (heldKeys.begin(), heldKeys.end(), key), heldKeys.end());

        if (slideTime > 0.0f && wasNewest && ! heldKeys.empty())
            slideTo (heldKeys.back(), lastNoteNumber);
    }
    else if (MidiEvents::isPitchWheel (event))
    {
        const auto semitones = readPlain (parameters.bendRange) * static_cast<float> (MidiEvents::pitchWheelPosition (event)) / 8192.0f;
        bendFactor = VoiceMath::exp (semitones * 0.057762265f);
    }
    else if (MidiEvents::isAllNotesOff (event))
    {
        heldKeys.clear();
    }
    else if (MidiEvents::isAllSoundOff (event))
    {
        // Down from the level of this sample to silence over 5 ms; a note
        // waiting to fade in is dropped.
        heldKeys.clear();
        silenceGain *= retriggerGain();
        retriggerState = noFade;
        retriggerCounter = 0;
        silenceSamplesLeft = juce::jmax (1, static_cast<int> (std::round (currentSampleRate * 0.005)));
        silenceStep = silenceGain / static_cast<float> (silenceSamplesLeft);
    }
    else if (MidiEvents::isResetAllControllers (event))
    {
        bendFactor = 1.0f;
    }
}

// A note is over for slides once the product of its envelope (past the
// attack) and its fade falls below -40 dB; being struck, it is not.
bool ReferenceVoiceEngine::hasDiedAway() const
{
    if (! noteStarted)
        return true;

    if (retriggerState != noFade)
        return false;

    const auto t = noteTime;
    const auto sampleStep = 1.0f / static_cast<float> (currentSampleRate);
    const auto attack = juce::jmax (readPlain (parameters.attack), 0.5f * sampleStep);
    const auto shape = t < attack ? 1.0f : computeEnvelope (sampleStep);
    const auto fadeTime = (1.0f - readPlain (parameters.fade)) * 1.95f + 0.05f + 0.001f;
    return silenceGain * shape * VoiceMath::exp (-t / fadeTime) < 0.01f;
}

void ReferenceVoiceEngine::advanceSilence()
{
    if (silenceSamplesLeft == 0)
        return;

    silenceGain -= silenceStep;

    if (--silenceSamplesLeft == 0)
        silenceGain = 0.0f;
}

// The pitch moves from where it sounds to the new note at a constant rate in
// semitones; the note's envelope, kick and drop carry on.
void ReferenceVoiceEngine::slideTo (int noteNumber, std::atomic<int>& lastNoteNumber)
{
    slideOffset += static_cast<float> (soundingNote - noteNumber);
    soundingNote = noteNumber;
    baseFrequency = noteFrequency (noteNumber);

    if (retriggerState == fadingOut)
        pendingFrequency = baseFrequency;

    const auto sampleStep = 1.0f / static_cast<float> (currentSampleRate);
    slideSamplesLeft = juce::jmax (1, juce::roundToInt (readPlain (parameters.slide) / sampleStep));
    slideStep = slideOffset / static_cast<float> (slideSamplesLeft);
    lastNoteNumber.store (noteNumber, std::memory_order_relaxed);
}

void ReferenceVoiceEngine::advanceSlide()
{
    if (slideSamplesLeft == 0)
        return;

    slideOffset -= slideStep;

    if (--slideSamplesLeft == 0)
        slideOffset = 0.0f;
}

// Instantaneous frequency: a short onset kick, a glide ramp up from zero and
// the pitch drop from (1 + amount) times the note down to the note.
float ReferenceVoiceEngine::computePhaseIncrement (float phaseScale) const
{
    const auto t = noteTime;
    const auto slide = slideSamplesLeft > 0 ? VoiceMath::exp (slideOffset * 0.057762265f) : 1.0f;
    const auto f = baseFrequency * (slide * (bendFactor * tuning));

    const auto dropTime = juce::jmax (0.001f, readPlain (parameters.pitchSpeed));
    const auto drop = parameters.pitchCurve->getIndex() == 1 ? VoiceMath::exp (-t / dropTime)
                                                             : juce::jlimit (0.0f, 1.0f, 1.0f - t / dropTime);

    const auto kick = clickTime < 0.02f ? VoiceMath::exp (-25.0f * clickTime) : 0.0f;
    const auto kicked = f * (1.0f + 0.6f * kick * (2.0f + 0.4f * readPlain (parameters.punch)));

    const auto rampTime = 0.2f * readPlain (parameters.glide) + 0.01f;
    const auto ramp = t < rampTime ? t / rampTime : 1.0f;

    const auto beforeDrop = ramp * f + kicked - f;
    const auto frequency = beforeDrop * (1.0f + readPlain (parameters.pitchAmount) * drop);
    return frequency * twoPi * phaseScale;
}

// Saturated main tone, optional harmonic blend, a second-harmonic layer and
// the noisy sub tone. The generator is drawn once per sample whatever "sub" is.
float ReferenceVoiceEngine::computeWaveform()
{
    const auto p = phase;

    const auto a = 0.7f * (VoiceMath::sin (p) + 0.3f * VoiceMath::sin (2.1f * p) + 0.15f * VoiceMath::sin (3.0f * p));
    const auto b = VoiceMath::sin (p + 0.5f * VoiceMath::sin (2.0f * p));
    const auto mainTone = VoiceMath::tanh (1.6f * (a + 0.4f * b)) * (1.0f + 0.02f * VoiceMath::sin (0.35f * p));

    const auto harmonicTone = VoiceMath::sin (p + 0.5f * VoiceMath::sin (1.6f * p));
    const auto tone = mainTone + readPlain (parameters.harmonics) * ((0.5f * mainTone + 0.25f * harmonicTone) - mainTone);

    const auto subTone = VoiceMath::tanh (1.4f * (VoiceMath::sin (0.997f * p) + 0.2f * VoiceMath::sin (0.5f * p)));
    const auto noise = 0.003f * (2.0f * random.nextFloat() - 1.0f);
    const auto subPart = readPlain (parameters.sub) * ((1.0f + 0.02f * VoiceMath::sin (0.15f * p)) * subTone + noise);

    return tone + 0.12f * VoiceMath::sin (2.0f * p) + subPart;
}

// Adds the band below 120 Hz back in, scaled by the square of "boost". While
// the boost is off the filter is not run, so its state stays frozen.
float ReferenceVoiceEngine::processBoost (float osc)
{
    const auto boost = readPlain (parameters.boost);

    if (! (boost > 0.0001f))
        return osc;

    return osc + boost * boost * boostLowPass.processSample (osc);
}

// One-shot attack, linear decay towards "sust", then an exponential tail.
float ReferenceVoiceEngine::computeEnvelope (float sampleStep) const
{
    const auto t = noteTime;
    const auto attack = juce::jmax (readPlain (parameters.attack), 0.5f * sampleStep);
    const auto decay = juce::jmax (readPlain (parameters.decay), 0.003f);
    const auto sustain = readPlain (parameters.sustain);
    const auto release = juce::jmax (readPlain (parameters.release), 0.01f);

    if (t < attack)
        return t / attack;

    if (t < attack + decay)
        return 1.0f + (sustain - 1.0f) * (t - attack) / decay;

    return sustain * VoiceMath::exp (-(t - attack - decay) / release);
}

// At its own sample a struck note takes over the pitch and restarts the
// onset kick; the old note fades out at that pitch before the new one begins
// at the level of its velocity.
void ReferenceVoiceEngine::strike (int noteNumber, int velocity, std::atomic<int>& lastNoteNumber)
{
    clickTime = 0.0f;
    baseFrequency = noteFrequency (noteNumber);
    soundingNote = noteNumber;
    slideOffset = 0.0f;
    slideSamplesLeft = 0;
    noteStarted = true;
    quietSamples = 0;
    pendingVelocityGain = 1.0f - readPlain (parameters.velocity) * (1.0f - static_cast<float> (velocity) / 127.0f);

    lastNoteNumber.store (noteNumber, std::memory_order_relaxed);
    pendingFrequency = noteFrequency (noteNumber);
    retriggerState = fadingOut;
    retriggerCounter = retriggerLength;
}

float ReferenceVoiceEngine::retriggerGain() const noexcept
{
    if (retriggerState == noFade)
        return 1.0f;

    const auto progress = static_cast<float> (retriggerCounter) / static_cast<float> (retriggerLength);
    return retriggerState == fadingOut ? progress : 1.0f - progress;
}

// The old note fades to one step above silence, one sample is silent, then the
// new note fades in with its pitch drop and envelope restarted.
void ReferenceVoiceEngine::updateRetrigger()
{
    if (retriggerState == fadingOut)
    {
        if (--retriggerCounter <= 0)
        {
            baseFrequency = pendingFrequency;
            velocityGain = pendingVelocityGain;
            silenceGain = 1.0f;
            silenceSamplesLeft = 0;
            noteTime = 0.0f;
            clickTime = 0.0f;
            retriggerState = fadingIn;
            retriggerCounter = retriggerLength;
        }
    }
    else if (retriggerState == fadingIn)
    {
        if (--retriggerCounter <= 0)
            retriggerState = noFade;
    }
}
