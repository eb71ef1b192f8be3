#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

// What the audio thread hands an open window, without posting anything: the
// latest block's readouts in atomics and every output sample through a
// lock-free single-producer, single-consumer FIFO. The window's display timer
// reads both. Blocks publish only while a window is attached.
class EditorBridge
{
public:
    struct Readouts
    {
        float frequency = 0.0f;
        int note = 0;
        float levelDb = -120.0f;
        float cents = 0.0f;
        bool positive = true;
    };

    // Storage for the given number of samples; called while no block runs.
    // A window reading at that moment waits for it (never the audio thread).
    void prepare (int capacity);

    // Set at the end of a window's construction, cleared when it closes.
    void setAttached (bool shouldBeAttached) noexcept;
    bool isAttached() const noexcept { return attached.load (std::memory_order_acquire); }

    // Audio thread: the block's samples (those that do not fit are dropped,
    // never waited for) and its readouts.
    void publish (const float* samples, int numSamples, const Readouts& readouts) noexcept;

    // Message thread: the latest readouts, and up to maxSamples samples in the
    // order they were played. Returns how many were read.
    Readouts getReadouts() const noexcept;
    int readSamples (float* destination, int maxSamples) noexcept;

    // Message thread: drops what is waiting, so a new window starts from now.
    void discardSamples() noexcept;

    // Whether anything has been published since the last call (message thread).
    bool takeNewReadouts() noexcept { return readoutsChanged.exchange (false, std::memory_order_acq_rel); }

    // Audio thread: while one exists, blocks publish silence in place of
    // their samples and a level of -120 dB, as a bypassed plug-in is heard;
    // the other readouts still follow the voice.
    class ScopedSilence
    {
    public:
        explicit ScopedSilence (EditorBridge& bridgeToSilence) noexcept : bridge (bridgeToSilence) { bridge.silenced = true; }
        ~ScopedSilence() { bridge.silenced = false; }

    private:
        EditorBridge& bridge;
        JUCE_DECLARE_NON_COPYABLE (ScopedSilence)
    };

private:
    bool silenced = false; // read and written on the audio thread only
    std::atomic<bool> attached { false };
    std::atomic<bool> readoutsChanged { false };
    std::atomic<float> frequency { 0.0f }, levelDb { -120.0f }, cents { 0.0f };
    std::atomic<int> note { 0 };
    std::atomic<bool> positive { true };

    juce::SpinLock storageLock; // between prepare and the window's reads
    std::vector<float> samples = std::vector<float> (1);
    juce::AbstractFifo fifo { 1 };
};
