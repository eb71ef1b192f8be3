#pragma once

#include "ReferenceToneChain.h"
#include "processor/VoiceParameters.h"

#include <atomic>
#include <vector>

// The voice written plainly: every stage computed once per sample with the C
// library's sin, tanh and exp, in the order of the sound's description. The
// tests hold the plug-in's block engine to it; it is never part of the product.
class ReferenceVoiceEngine
{
public:
    explicit ReferenceVoiceEngine (const VoiceParameters& parametersToUse);

    // Resets the voice to idle and designs the filters for the sample rate.
    void prepare (double sampleRate);

    // Sound of a note number: note 105 is 440 Hz, 36 semitones below standard tuning.
    static float noteFrequency (int noteNumber);

    // Restarts the sounding note at the pitch of a note number, without a fade.
    void restart (int noteNumber);

    // False from prepare until the first note, and while the voice rests
    // after a second of silence: the voice is silent and still.
    bool isSounding() const noexcept { return noteStarted; }
    float getBaseFrequency() const noexcept { return baseFrequency; }
    float getPhase() const noexcept { return phase; }
    float getSmoothedOutput() const noexcept { return toneChain.getSmoothedOutput(); }
    int getRetriggerLength() const noexcept { return retriggerLength; }

    // Renders every sample of the buffer, writing the same value to every
    // channel. Each event of the list acts at its own sample: before the first
    // note the output is silent and nothing of the voice advances, and so again
    // from the sample after the output has stayed below 2^-25 for a second
    // since the last struck note, until a note strikes. A test note
    // (not negative) strikes at the first sample, after the events there.
    void render (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& events, std::atomic<int>& lastNoteNumber, int testNote = -1);

    // Fixes both noise generators so that noisy settings render reproducibly.
    void seedRandom (juce::int64 seed);

private:
    float computePhaseIncrement (float phaseScale) const;
    float computeWaveform();
    float processBoost (float osc);
    float computeEnvelope (float sampleStep) const;
    void handleEvent (const juce::MidiMessageMetadata& event, std::atomic<int>& lastNoteNumber);
    void strike (int noteNumber, int velocity, std::atomic<int>& lastNoteNumber);
    void slideTo (int noteNumber, std::atomic<int>& lastNoteNumber);
    void advanceSlide();
    bool hasDiedAway() const;
    void advanceSilence();
    void countQuietSample (float out);
    float retriggerGain() const noexcept;
    void updateRetrigger();

    const VoiceParameters& parameters;
    double currentSampleRate = 44100.0;

    float phase = 0.0f;
    float baseFrequency = 25.0f;
    float noteTime = 0.0f;
    float clickTime = 0.0f;
    bool noteStarted = false;
    juce::dsp::IIR::Filter<float> boostLowPass;

    juce::Random random;
    ReferenceToneChain toneChain { parameters, random };

    int retriggerState = 0;
    int retriggerCounter = 0;
    int retriggerLength = 0;
    float pendingFrequency = 0.0f;

    std::vector<int> heldKeys;
    int soundingNote = 0;
    float slideOffset = 0.0f;
    float slideStep = 0.0f;
    int slideSamplesLeft = 0;
    float bendFactor = 1.0f;
    float tuning = 1.0f;
    float velocityGain = 1.0f;
    float pendingVelocityGain = 1.0f;
    float silenceGain = 1.0f;
    float silenceStep = 0.0f;
    int silenceSamplesLeft = 0;
    int quietSamples = 0;
};
