#pragma once

#include "ReferenceToneChain.h"
#include "processor/VoiceParameters.h"

#include <atomic>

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

    // A note-on seen by the block's scan: its pitch applies from the block's
    // first sample and the onset kick restarts.
    void takeNoteFromScan (int noteNumber);

    // Restarts the sounding note at a new frequency, without a fade.
    void restart (float frequency);

    bool hasFrequency() const noexcept { return baseFrequency > 0.0f; }
    float getBaseFrequency() const noexcept { return baseFrequency; }
    float getPhase() const noexcept { return phase; }
    float getSmoothedOutput() const noexcept { return toneChain.getSmoothedOutput(); }
    int getRetriggerLength() const noexcept { return retriggerLength; }

    // Renders every sample of the buffer, writing the same value to every
    // channel. Note-ons of the event list start their fade at their position.
    void render (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& events, std::atomic<int>& lastNoteNumber);

    // Fixes both noise generators so that noisy settings render reproducibly.
    void seedRandom (juce::int64 seed);

private:
    float computePhaseIncrement (float phaseScale) const;
    float computeWaveform();
    float processBoost (float osc);
    float computeEnvelope (float sampleStep) const;
    void startRetrigger (int noteNumber, std::atomic<int>& lastNoteNumber);
    float retriggerGain() const noexcept;
    void updateRetrigger();

    const VoiceParameters& parameters;
    double currentSampleRate = 44100.0;

    float phase = 0.0f;
    float baseFrequency = 25.0f;
    float noteTime = 0.0f;
    float clickTime = 0.0f;
    juce::dsp::IIR::Filter<float> boostLowPass;

    juce::Random random;
    ReferenceToneChain toneChain { parameters, random };

    int retriggerState = 0;
    int retriggerCounter = 0;
    int retriggerLength = 0;
    float pendingFrequency = 0.0f;
};
