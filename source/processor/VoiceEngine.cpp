#include "VoiceEngine.h"

#include "MidiEvents.h"
#include "math/VoiceMath.h"

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;

// A semitone as the exponent of e: a pitch factor is exp (semitones × this).
constexpr float semitoneExponent = 0.057762265f;

// All sound off fades the voice out over 5 ms, short enough to feel instant
// and long enough not to click.
constexpr double silenceSeconds = 0.005;

// A note whose shape (envelope and fade, past its attack) has fallen below
// -40 dB has died away: a key held through it no longer counts for slides.
constexpr float diedAwayLevel = 0.01f;

// Below 2^-25 (about -150 dBFS, under the noise floor of a 24-bit file) the
// output is silence; a second of it since the last struck note puts the voice
// to rest, so an instance that has gone quiet costs next to nothing.
constexpr float restLevel = 0x1p-25f;

enum RetriggerState
{
    noFade = 0,
    fadingOut = 1,
    fadingIn = 2
};

} // namespace

VoiceEngine::VoiceEngine (const VoiceParameters& parametersToUse)
    : parameters (parametersToUse)
{
}

void VoiceEngine::prepare (double sampleRate)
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
    silenceLength = juce::jmax (1, static_cast<int> (std::round (sampleRate * silenceSeconds)));
    quietSamples = 0;
    restLength = static_cast<int> (juce::jlimit (1.0, 1.0e9, std::ceil (sampleRate)));

    toneChain.prepare (sampleRate);

    retriggerLength = juce::jlimit (16, 128, static_cast<int> (std::round (sampleRate * 0.00075)));
    retriggerState = noFade;
    retriggerCounter = 0;
    pendingFrequency = 0.0f;
}

float VoiceEngine::noteFrequency (int noteNumber)
{
    return static_cast<float> (440.0 * std::pow (2.0, (noteNumber - 105) / 12.0));
}

// A restart is a sound starting, so it is heard even after all sound off
// silenced the voice.
void VoiceEngine::restart (int noteNumber)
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

void VoiceEngine::seedRandom (juce::int64 seed)
{
    random.setSeed (seed);
    toneChain.seedCrushRandom (seed + 1);
}

VoiceEngine::BlockSettings VoiceEngine::readSettings() const
{
    BlockSettings s {};
    s.speedFactor = parameters.speedActive->get() ? readPlain (parameters.speed) : 1.0f;
    s.phaseScale = s.speedFactor / static_cast<float> (currentSampleRate);
    s.sampleStep = 1.0f / static_cast<float> (currentSampleRate);

    s.dropTime = juce::jmax (0.001f, readPlain (parameters.pitchSpeed));
    s.exponentialDrop = parameters.pitchCurve->getIndex() == 1;
    s.kickDepth = 2.0f + 0.4f * readPlain (parameters.punch);
    s.rampTime = 0.2f * readPlain (parameters.glide) + 0.01f;
    s.pitchAmount = readPlain (parameters.pitchAmount);

    s.harmonics = readPlain (parameters.harmonics);
    s.sub = readPlain (parameters.sub);

    s.attack = juce::jmax (readPlain (parameters.attack), 0.5f * s.sampleStep);
    s.decay = juce::jmax (readPlain (parameters.decay), 0.003f);
    s.sustain = readPlain (parameters.sustain);
    s.release = juce::jmax (readPlain (parameters.release), 0.01f);

    s.slideTime = readPlain (parameters.slide);
    s.velocityAmount = readPlain (parameters.velocity);
    s.bendRange = readPlain (parameters.bendRange);
    s.fadeTime = ToneChain::fadeTimeFor (readPlain (parameters.fade));

    // Untuned, the factor is exactly one, so the pitch is the note's own.
    const auto semitones = readPlain (parameters.transpose) + 0.01f * readPlain (parameters.fineTune);
    s.tuning = semitones == 0.0f ? 1.0f : VoiceMath::exp (semitones * semitoneExponent);
    return s;
}

void VoiceEngine::render (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& events, std::atomic<int>& lastNoteNumber, int testNote)
{
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();
    auto* const* channels = buffer.getArrayOfWritePointers();

    const auto settings = readSettings();
    tuning = settings.tuning;
    auto nextEvent = events.cbegin();

    // Hosts flush events with blocks of no samples: keys, the wheel and panic
    // take effect at once, so nothing is lost before the next block.
    if (numSamples == 0)
    {
        for (; nextEvent != events.cend(); ++nextEvent)
            handleEvent (settings, *nextEvent, lastNoteNumber);

        return;
    }

    toneChain.beginBlock();
    auto start = noteStarted ? 0 : skipToNextNote (settings, 0, buffer, events, nextEvent, lastNoteNumber, testNote);

    while (start < numSamples)
    {
        // A run ends where the voice may come to rest, so the rest begins
        // exactly at the sample after the count completes.
        const auto runLength = juce::jmin (chunkSize, numSamples - start, juce::jmax (1, restLength - quietSamples));

        runTimeline (settings, start, runLength, nextEvent, events.cend(), lastNoteNumber, start == 0 ? testNote : -1);
        computePhases (settings, runLength);
        computeWaveform (settings, runLength);
        computeEnvelope (settings, runLength);
        toneChain.processRun (signal, envelope, settings.speedFactor, noteTimes, darkNoise, runLength);

        for (int i = 0; i < runLength; ++i)
            signal[i] *= retriggerGains[i];

        // The level of the note's velocity and of all sound off, after the
        // output stage; at 1 it changes nothing, so it is skipped then.
        if (runIsLevelled)
            for (int i = 0; i < runLength; ++i)
                signal[i] *= velocityGains[i];

        for (int channel = 0; channel < numChannels; ++channel)
            std::copy (signal, signal + runLength, channels[channel] + start);

        countQuietSamples (runLength);
        start += runLength;

        if (! noteStarted)
            start = skipToNextNote (settings, start, buffer, events, nextEvent, lastNoteNumber, -1);
    }
}

// An idle or resting voice stays silent and still up to the next note start
// (or the test note at the block's first sample); the events before it still
// move keys and the wheel. Returns the sample where the voice wakes.
int VoiceEngine::skipToNextNote (const BlockSettings& s, int from, juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& events,
                                 juce::MidiBufferIterator& nextEvent, std::atomic<int>& lastNoteNumber, int testNote)
{
    const auto numSamples = buffer.getNumSamples();
    auto wake = testNote >= 0 ? from : numSamples;

    for (auto event = nextEvent; event != events.cend() && wake == numSamples; ++event)
    {
        const auto position = (*event).samplePosition;

        if (position >= from && position < numSamples && MidiEvents::isNoteStart (*event))
            wake = position;
    }

    for (; nextEvent != events.cend() && (*nextEvent).samplePosition < wake; ++nextEvent)
        handleEvent (s, *nextEvent, lastNoteNumber);

    buffer.clear (from, wake - from);
    return wake;
}

// Sample by sample, in the order a per-sample render would meet them: note
// starts at their positions, slides and the wheel, and the retrigger fade. The
// times and the frequency each sample sees are kept for the phase. Then the
// run's noise draws: per sample the waveform's, then the dark stage's.
void VoiceEngine::runTimeline (const BlockSettings& s, int start, int numSamples, juce::MidiBufferIterator& nextEvent,
                               juce::MidiBufferIterator endEvent, std::atomic<int>& lastNoteNumber, int testNote)
{
    const auto sampleStep = s.sampleStep;
    auto sliding = false, bent = false;
    runIsLevelled = false;
    quietFrom = 0;

    for (int i = 0; i < numSamples;)
    {
        const auto position = start + i;

        eventSample = i;

        for (; nextEvent != endEvent && (*nextEvent).samplePosition <= position; ++nextEvent)
            if ((*nextEvent).samplePosition == position)
                handleEvent (s, *nextEvent, lastNoteNumber);

        if (position == 0 && testNote >= 0)
            strike (testNote, 127, s, lastNoteNumber);

        // The wheel and the tuning move the pitch together.
        const auto pitchFactor = bendFactor * s.tuning;
        bent = bent || pitchFactor != 1.0f;

        if (retriggerState == noFade && slideSamplesLeft == 0 && silenceSamplesLeft == 0)
        {
            // Up to the next event, with no fade or slide running, only the times move.
            const auto nextPosition = nextEvent != endEvent ? (*nextEvent).samplePosition - start : numSamples;
            const auto end = juce::jlimit (i + 1, numSamples, nextPosition);
            const auto frequency = baseFrequency;
            const auto bend = pitchFactor;
            const auto level = velocityGain * silenceGain;
            runIsLevelled = runIsLevelled || level != 1.0f;
            auto t = noteTime;
            auto click = clickTime;

            for (; i < end; ++i)
            {
                noteTimes[i] = t;
                clickTimes[i] = click;
                frequencies[i] = frequency;
                retriggerGains[i] = 1.0f;
                velocityGains[i] = level;
                slideArguments[i] = 0.0f;
                bendFactors[i] = bend;
                t += sampleStep;
                click += sampleStep;
            }

            noteTime = t;
            clickTime = click;
            continue;
        }

        noteTimes[i] = noteTime;
        clickTimes[i] = clickTime;
        frequencies[i] = baseFrequency;
        retriggerGains[i] = retriggerGain();
        velocityGains[i] = velocityGain * silenceGain;
        runIsLevelled = runIsLevelled || velocityGains[i] != 1.0f;
        slideArguments[i] = slideOffset * semitoneExponent;
        bendFactors[i] = pitchFactor;
        sliding = sliding || slideSamplesLeft > 0;

        updateRetrigger();
        advanceSlide();
        advanceSilence();
        noteTime += sampleStep;
        clickTime += sampleStep;
        ++i;
    }

    applyPitchModulation (numSamples, sliding, bent);

    if (toneChain.usesDarkNoise())
    {
        random.fill (noiseDraws, 2 * numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            toneNoise[i] = noiseDraws[2 * i];
            darkNoise[i] = noiseDraws[2 * i + 1];
        }
    }
    else
    {
        random.fill (toneNoise, numSamples);
    }
}

// The slide, the wheel and the tuning multiply each sample's note frequency;
// untouched, every factor is exactly one and the frequencies stay as they are.
void VoiceEngine::applyPitchModulation (int numSamples, bool sliding, bool bent)
{
    if (sliding)
    {
        VoiceMath::exp (slideArguments, slideArguments, numSamples);

        for (int i = 0; i < numSamples; ++i)
            frequencies[i] = frequencies[i] * (slideArguments[i] * bendFactors[i]);
    }
    else if (bent)
    {
        for (int i = 0; i < numSamples; ++i)
            frequencies[i] = frequencies[i] * (1.0f * bendFactors[i]);
    }
}

// Note-ons strike, or slide while another key is held and the voice still
// sounds; releasing the newest key slides back to the newest one still held;
// the wheel bends from its own sample on; panic lets go of every key.
void VoiceEngine::handleEvent (const BlockSettings& s, const juce::MidiMessageMetadata& event, std::atomic<int>& lastNoteNumber)
{
    if (MidiEvents::isNoteStart (event))
    {
        const auto key = MidiEvents::noteNumber (event);
        auto legato = heldKeys.holdsOtherThan (key);

        // A glide on a voice that has died away is never what is wanted, and
        // a key held that long is most likely one whose note-off was lost.
        if (legato && hasDiedAway (s))
        {
            heldKeys.clear();
            legato = false;
        }

        legato = legato && s.slideTime > 0.0f;
        heldKeys.press (key);

        if (legato)
            slideTo (key, s, lastNoteNumber);
        else
            strike (key, MidiEvents::velocity (event), s, lastNoteNumber);
    }
    else if (MidiEvents::isNoteEnd (event))
    {
        const auto key = MidiEvents::noteNumber (event);
        const auto wasNewest = heldKeys.newest() == key;
        heldKeys.release (key);

        if (s.slideTime > 0.0f && wasNewest && ! heldKeys.isEmpty())
            slideTo (heldKeys.newest(), s, lastNoteNumber);
    }
    else if (MidiEvents::isPitchWheel (event))
    {
        const auto semitones = s.bendRange * static_cast<float> (MidiEvents::pitchWheelPosition (event)) / 8192.0f;
        bendFactor = VoiceMath::exp (semitones * semitoneExponent); // our own exp: the same on every platform
    }
    else if (MidiEvents::isAllNotesOff (event))
    {
        heldKeys.clear();
    }
    else if (MidiEvents::isAllSoundOff (event))
    {
        heldKeys.clear();
        silence();
    }
    else if (MidiEvents::isResetAllControllers (event))
    {
        bendFactor = 1.0f;
    }
}

// Whether the sounding note has faded out: a note being struck or still in
// its attack counts as sounding whatever its level.
bool VoiceEngine::hasDiedAway (const BlockSettings& s) const noexcept
{
    if (! noteStarted)
        return true;

    if (retriggerState != noFade)
        return false;

    const auto t = noteTime;
    const auto decayEnd = s.attack + s.decay;
    const auto shape = t < s.attack ? 1.0f
                                    : (t < decayEnd ? 1.0f + (s.sustain - 1.0f) * (t - s.attack) / s.decay
                                                    : s.sustain * VoiceMath::exp (-(t - s.attack - s.decay) / s.release));
    return silenceGain * shape * VoiceMath::exp (-t / s.fadeTime) < diedAwayLevel;
}

// All sound off: from the level the voice has now down to silence, and no
// note waiting to fade in.
void VoiceEngine::silence() noexcept
{
    silenceGain *= retriggerGain();
    retriggerState = noFade;
    retriggerCounter = 0;
    silenceSamplesLeft = silenceLength;
    silenceStep = silenceGain / static_cast<float> (silenceLength);
}

void VoiceEngine::advanceSilence() noexcept
{
    if (silenceSamplesLeft == 0)
        return;

    silenceGain -= silenceStep;

    if (--silenceSamplesLeft == 0)
        silenceGain = 0.0f;
}

// Instantaneous frequency: a short onset kick, a glide ramp up from zero and
// the pitch drop from (1 + amount) times the note down to the note. Its phase
// increments are accumulated one by one: the wrap points decide where the
// waveform's non-integer terms jump.
void VoiceEngine::computePhases (const BlockSettings& s, int numSamples)
{
    const auto dropTime = s.dropTime;

    if (s.exponentialDrop)
    {
        for (int i = 0; i < numSamples; ++i)
            drops[i] = -noteTimes[i] / dropTime;

        VoiceMath::exp (drops, drops, numSamples);
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
            drops[i] = juce::jlimit (0.0f, 1.0f, 1.0f - noteTimes[i] / dropTime);
    }

    // The kick lasts 20 ms from each note start.
    int kicking = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto click = clickTimes[i];
        kicking += click < 0.02f ? 1 : 0;
        kicks[i] = click < 0.02f ? -25.0f * click : 0.0f;
    }

    if (kicking > 0)
        VoiceMath::exp (kicks, kicks, numSamples);

    const auto kickDepth = s.kickDepth;
    const auto rampTime = s.rampTime;
    const auto pitchAmount = s.pitchAmount;
    const auto phaseScale = s.phaseScale;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto t = noteTimes[i];
        const auto f = frequencies[i];
        const auto kickCurve = kicks[i];
        const auto dropCurve = drops[i];

        const auto kick = clickTimes[i] < 0.02f ? kickCurve : 0.0f;
        const auto kicked = f * (1.0f + 0.6f * kick * kickDepth);

        const auto rampRatio = t / rampTime;
        const auto ramp = t < rampTime ? rampRatio : 1.0f;

        const auto beforeDrop = ramp * f + kicked - f;
        const auto frequency = beforeDrop * (1.0f + pitchAmount * dropCurve);
        argument[i] = frequency * twoPi * phaseScale;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        phases[i] = phase;
        phase += argument[i];

        if (phase >= twoPi)
            phase -= twoPi;
    }
}

// Saturated main tone, optional harmonic blend, a second-harmonic layer and
// the noisy sub tone. The sine terms come first, then both saturators over the
// whole run, then the mix. A blend or sub level of zero adds exactly nothing,
// so those terms are skipped then.
void VoiceEngine::computeWaveform (const BlockSettings& s, int numSamples)
{
    const auto withHarmonics = s.harmonics != 0.0f;
    const auto withSub = s.sub != 0.0f;

    // Each sine term over the whole run: its argument first, then the sines.
    const auto sineOf = [this, numSamples] (float* out, auto argumentAt)
    {
        for (int i = 0; i < numSamples; ++i)
            argument[i] = argumentAt (phases[i], i);

        VoiceMath::sin (argument, out, numSamples);
    };

    // A slow level wobble of 2 % at a fraction of the phase.
    const auto wobbleOf = [&sineOf, numSamples] (float* out, float fraction)
    {
        sineOf (out, [fraction] (float p, int)
                {
                    return fraction * p;
                });

        for (int i = 0; i < numSamples; ++i)
            out[i] = 1.0f + 0.02f * out[i];
    };

    sineOf (secondHarmonic, [] (float p, int)
            {
                return 2.0f * p;
            });
    sineOf (termA, [] (float p, int)
            {
                return p;
            });
    sineOf (termB, [] (float p, int)
            {
                return 2.1f * p;
            });
    sineOf (termC, [] (float p, int)
            {
                return 3.0f * p;
            });

    for (int i = 0; i < numSamples; ++i)
        termA[i] = 0.7f * (termA[i] + 0.3f * termB[i] + 0.15f * termC[i]);

    sineOf (termB, [this] (float p, int i)
            {
                return p + 0.5f * secondHarmonic[i];
            });

    for (int i = 0; i < numSamples; ++i)
        mainDrive[i] = 1.6f * (termA[i] + 0.4f * termB[i]);

    wobbleOf (mainWobble, 0.35f);

    if (withHarmonics)
    {
        sineOf (harmonicTone, [] (float p, int)
                {
                    return 1.6f * p;
                });
        sineOf (harmonicTone, [this] (float p, int i)
                {
                    return p + 0.5f * harmonicTone[i];
                });
    }

    if (withSub)
    {
        sineOf (termB, [] (float p, int)
                {
                    return 0.997f * p;
                });
        sineOf (termC, [] (float p, int)
                {
                    return 0.5f * p;
                });

        for (int i = 0; i < numSamples; ++i)
            subDrive[i] = 1.4f * (termB[i] + 0.2f * termC[i]);

        wobbleOf (subWobble, 0.15f);
    }

    VoiceMath::tanh (mainDrive, mainDrive, numSamples);

    if (withSub)
        VoiceMath::tanh (subDrive, subDrive, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto mainTone = mainDrive[i] * mainWobble[i];
        auto tone = mainTone;

        if (withHarmonics)
            tone = mainTone + s.harmonics * ((0.5f * mainTone + 0.25f * harmonicTone[i]) - mainTone);

        auto y = tone + 0.12f * secondHarmonic[i];

        if (withSub)
        {
            const auto noise = 0.003f * (2.0f * toneNoise[i] - 1.0f);
            y = y + s.sub * (subWobble[i] * subDrive[i] + noise);
        }

        signal[i] = y;
    }
}

// One-shot attack, linear decay towards "sust", then an exponential tail.
// Each part is computed for every sample and the right one kept, so the loops
// run several samples at once.
void VoiceEngine::computeEnvelope (const BlockSettings& s, int numSamples)
{
    const auto attack = s.attack;
    const auto decay = s.decay;
    const auto sustain = s.sustain;
    const auto release = s.release;
    const auto decayEnd = attack + decay;
    int inTail = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto t = noteTimes[i];
        inTail += t >= decayEnd ? 1 : 0;
        envelope[i] = t < decayEnd ? 0.0f : -(t - attack - decay) / release;
    }

    if (inTail > 0)
        VoiceMath::exp (envelope, envelope, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto t = noteTimes[i];
        const auto rising = t / attack;
        const auto falling = 1.0f + (sustain - 1.0f) * (t - attack) / decay;
        const auto tail = sustain * envelope[i];
        envelope[i] = t < attack ? rising : (t < decayEnd ? falling : tail);
    }
}

// At its own sample a struck note takes over the pitch and restarts the
// onset kick at once; the old note fades out at that pitch before the new
// one's envelope, pitch drop and level begin.
void VoiceEngine::strike (int noteNumber, int velocity, const BlockSettings& s, std::atomic<int>& lastNoteNumber)
{
    clickTime = 0.0f;
    baseFrequency = noteFrequency (noteNumber);
    soundingNote = noteNumber;
    slideOffset = 0.0f;
    slideSamplesLeft = 0;
    noteStarted = true;
    quietSamples = 0;
    quietFrom = eventSample;
    pendingVelocityGain = 1.0f - s.velocityAmount * (1.0f - static_cast<float> (velocity) / 127.0f);

    lastNoteNumber.store (noteNumber, std::memory_order_relaxed);
    pendingFrequency = noteFrequency (noteNumber);
    retriggerState = fadingOut;
    retriggerCounter = retriggerLength;
}

// A legato note moves only the pitch: from where it sounds now to the new
// note, at a constant rate in semitones over the slide time. Everything else
// of the sounding note carries on.
void VoiceEngine::slideTo (int noteNumber, const BlockSettings& s, std::atomic<int>& lastNoteNumber)
{
    slideOffset += static_cast<float> (soundingNote - noteNumber);
    soundingNote = noteNumber;
    baseFrequency = noteFrequency (noteNumber);

    if (retriggerState == fadingOut)
        pendingFrequency = baseFrequency;

    slideSamplesLeft = juce::jmax (1, juce::roundToInt (s.slideTime / s.sampleStep));
    slideStep = slideOffset / static_cast<float> (slideSamplesLeft);
    lastNoteNumber.store (noteNumber, std::memory_order_relaxed);
}

void VoiceEngine::advanceSlide() noexcept
{
    if (slideSamplesLeft == 0)
        return;

    slideOffset -= slideStep;

    if (--slideSamplesLeft == 0)
        slideOffset = 0.0f;
}

float VoiceEngine::retriggerGain() const noexcept
{
    if (retriggerState == noFade)
        return 1.0f;

    const auto progress = static_cast<float> (retriggerCounter) / static_cast<float> (retriggerLength);
    return retriggerState == fadingOut ? progress : 1.0f - progress;
}

// The old note fades to one step above silence, one sample is silent, then the
// new note fades in with its pitch drop and envelope restarted.
void VoiceEngine::updateRetrigger()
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

// The quiet samples in a row at the run's end, scanned backwards so that a
// sounding note stops at the last sample; all of the run counts on from the
// count before it, or from the note struck in it. A voice never rests during
// a note's fade, so the note waiting there is never lost.
void VoiceEngine::countQuietSamples (int numSamples) noexcept
{
    auto loudEnd = numSamples;

    while (loudEnd > quietFrom && std::abs (signal[loudEnd - 1]) < restLevel)
        --loudEnd;

    quietSamples = loudEnd == quietFrom ? quietSamples + (numSamples - quietFrom) : numSamples - loudEnd;

    if (quietSamples >= restLength && retriggerState == noFade)
        noteStarted = false;
}
