#pragma once

#include "SampleFile.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class BrumoraAudioProcessor;

// Bounces the window's sound to a sample file: every parameter as it is at the
// press, one host note, rendered the renderer's way on a background thread
// through an engine instance of its own. The playing processor is only read,
// once, on the message thread, so its audio never waits on a bounce. The
// file is made ahead in memory, whole, and written only where it is asked
// for: the disk sees nothing of a bounce nobody takes.
class BounceEngine : private juce::Thread
{
public:
    // What to bounce, taken from a processor on the message thread.
    struct Request
    {
        juce::String soundName = "Default";
        std::vector<std::pair<juce::String, float>> values; // plain, by parameter id
        int note = 36;                                      // a host note, C1 = 36
        double sampleRate = 48000.0;
        SampleFile::Format format = SampleFile::Format::wav;
        int bitDepth = 24;
    };

    enum class State
    {
        idle,
        rendering,
        done,
        failed
    };

    // Tests hold a running bounce here, between its blocks.
    static inline std::function<void()> blockSeam;

    BounceEngine();
    ~BounceEngine() override;

    // The sound a processor plays now, at a host note and the processor's rate
    // (48 kHz before a host has set one).
    static Request requestFor (const BrumoraAudioProcessor& processor, int note);

    // Starts a bounce; false while one is still running.
    bool start (Request request);

    // Stops a running bounce (within a block) and waits for it.
    void stop();

    State getState() const noexcept { return status.load(); }

    // The share of the length limit rendered so far, 0 to 1.
    float getProgress() const noexcept { return progress.load(); }

    // Why the last bounce failed.
    juce::String getError() const;

    // Writes the last finished bounce's file at target, replacing it, the
    // folder made when missing; whole or not at all. Says why when it cannot.
    juce::Result writeTo (const juce::File& target) const;

    // The last bounce's audio, for the waveform; empty until one is done.
    juce::AudioBuffer<float> getAudio() const;

    // Waits until the running bounce has ended; false on timeout.
    bool waitUntilDone (int milliseconds) const;

private:
    void run() override;
    void finish (State result, const juce::String& error, juce::AudioBuffer<float> audio, juce::MemoryBlock encoded);

    Request request;
    std::atomic<State> status { State::idle };
    std::atomic<float> progress { 0.0f };
    juce::WaitableEvent ended { true };

    mutable juce::CriticalSection resultLock;
    juce::String resultError;
    juce::AudioBuffer<float> resultAudio;
    juce::MemoryBlock resultBytes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BounceEngine)
};
