#pragma once

#include "HeldKeys.h"
#include "NoiseSource.h"
#include "ToneChain.h"
#include "VoiceParameters.h"

#include <atomic>

// The single 808 voice: note starts with their cross-fade, legato slides
// between held keys, the pitch wheel, the pitch drop, the phase-driven
// waveform, the low boost and the one-shot envelope, feeding the tone chain.
// Every call happens under the processor's voice lock.
//
// A block is rendered in stages over runs of up to chunkSize samples: first
// the note timeline, the phase and the noise draws sample by sample, then the
// waveform and the envelope for the whole run, then the recursive stages. The
// parameters are read once per block and every value is computed with the
// same float operations in the same order as a plain per-sample render, so
// the output is the same to the last bit, at a fraction of the cost.
class VoiceEngine
{
public:
    explicit VoiceEngine (const VoiceParameters& parametersToUse);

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

    // The sounding note's frequency with Transpose and Fine Tune, as of the last block.
    float getTunedFrequency() const noexcept { return baseFrequency * tuning; }
    float getPhase() const noexcept { return phase; }
    float getSmoothedOutput() const noexcept { return toneChain.getSmoothedOutput(); }
    int getRetriggerLength() const noexcept { return retriggerLength; }

    // Renders every sample of the buffer, writing the same value to every
    // channel. Each event of the list acts at its own sample: before the first
    // note the output is silent and nothing of the voice advances, though keys,
    // the wheel and panic still take effect. So it is again once the output
    // has stayed below the rest level for a second since the last struck note:
    // the voice rests, frozen, until a note strikes. A test note (not negative) strikes
    // at the first sample, after the events there. A buffer of no samples
    // renders nothing, and its events act on the voice at once.
    void render (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& events, std::atomic<int>& lastNoteNumber, int testNote = -1);

    // Fixes both noise generators so that noisy settings render reproducibly.
    void seedRandom (juce::int64 seed);

private:
    static constexpr int chunkSize = ToneChain::maxRunLength;

    // Parameter values for one block, read once at its start.
    struct BlockSettings
    {
        float speedFactor, phaseScale, sampleStep;
        float dropTime, kickDepth, rampTime, pitchAmount;
        bool exponentialDrop;
        float harmonics, sub;
        float attack, decay, sustain, release;
        float slideTime, velocityAmount, bendRange;
        float fadeTime;
        float tuning; // Transpose and Fine Tune as a pitch factor
    };

    BlockSettings readSettings() const;
    int skipToNextNote (const BlockSettings& s, int from, juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& events,
                        juce::MidiBufferIterator& nextEvent, std::atomic<int>& lastNoteNumber, int testNote);
    void runTimeline (const BlockSettings& s, int start, int numSamples, juce::MidiBufferIterator& nextEvent,
                      juce::MidiBufferIterator endEvent, std::atomic<int>& lastNoteNumber, int testNote);
    void handleEvent (const BlockSettings& s, const juce::MidiMessageMetadata& event, std::atomic<int>& lastNoteNumber);
    void applyPitchModulation (int numSamples, bool sliding, bool bent);
    bool hasDiedAway (const BlockSettings& s) const noexcept;
    void silence() noexcept;
    void advanceSilence() noexcept;
    void strike (int noteNumber, int velocity, const BlockSettings& s, std::atomic<int>& lastNoteNumber);
    void slideTo (int noteNumber, const BlockSettings& s, std::atomic<int>& lastNoteNumber);
    void advanceSlide() noexcept;
    void computePhases (const BlockSettings& s, int numSamples);
    void computeWaveform (const BlockSettings& s, int numSamples);
    void computeEnvelope (const BlockSettings& s, int numSamples);
    float retriggerGain() const noexcept;
    void updateRetrigger();
    void countQuietSamples (int numSamples) noexcept;

    const VoiceParameters& parameters;
    double currentSampleRate = 44100.0;

    float phase = 0.0f;
    float baseFrequency = 25.0f;
    float noteTime = 0.0f;
    float clickTime = 0.0f;
    bool noteStarted = false;

    NoiseSource random;
    ToneChain toneChain { parameters };

    int retriggerState = 0;
    int retriggerCounter = 0;
    int retriggerLength = 0;
    float pendingFrequency = 0.0f;

    // Keys down, the slide's distance (in semitones) still to go to the
    // sounding note and its step per sample, and the wheel's pitch factor.
    HeldKeys heldKeys;
    int soundingNote = 0;
    float slideOffset = 0.0f;
    float slideStep = 0.0f;
    int slideSamplesLeft = 0;
    float bendFactor = 1.0f;
    float tuning = 1.0f;

    // The struck note's level for "vel", and the next note's, taken over when
    // its fade-in begins.
    float velocityGain = 1.0f;
    float pendingVelocityGain = 1.0f;

    // All sound off: the level falls to zero over silenceLength samples and
    // stays there until the next struck note fades in. Whether any sample of
    // the current run has a level other than one.
    float silenceGain = 1.0f;
    float silenceStep = 0.0f;
    int silenceSamplesLeft = 0;
    int silenceLength = 0;
    bool runIsLevelled = false;

    // Rest: output samples below the rest level in a row since the last
    // struck note, and how many of them (a second's worth) put the voice to
    // rest. The sample of the run whose events are being handled, and the
    // one the count starts from (that of a note struck in the run, else 0).
    int quietSamples = 0;
    int restLength = 1;
    int eventSample = 0;
    int quietFrom = 0;

    // One run's timeline and signal, filled stage by stage.
    alignas (32) float phases[chunkSize] {};
    alignas (32) float noteTimes[chunkSize] {};
    alignas (32) float clickTimes[chunkSize] {};
    alignas (32) float frequencies[chunkSize] {};
    alignas (32) float drops[chunkSize] {};
    alignas (32) float kicks[chunkSize] {};
    alignas (32) float retriggerGains[chunkSize] {};
    alignas (32) float velocityGains[chunkSize] {};
    alignas (32) float slideArguments[chunkSize] {};
    alignas (32) float bendFactors[chunkSize] {};
    alignas (32) float noiseDraws[2 * chunkSize] {};
    alignas (32) float toneNoise[chunkSize] {};
    alignas (32) float darkNoise[chunkSize] {};
    alignas (32) float envelope[chunkSize] {};
    alignas (32) float signal[chunkSize] {};
    alignas (64) float argument[chunkSize] {};
    alignas (64) float termA[chunkSize] {};
    alignas (64) float termB[chunkSize] {};
    alignas (64) float termC[chunkSize] {};
    alignas (64) float mainDrive[chunkSize] {};
    alignas (64) float mainWobble[chunkSize] {};
    alignas (64) float secondHarmonic[chunkSize] {};
    alignas (64) float harmonicTone[chunkSize] {};
    alignas (64) float subDrive[chunkSize] {};
    alignas (64) float subWobble[chunkSize] {};
};
