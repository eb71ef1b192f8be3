/*
 * Carries the audio thread's latest readouts and output samples to the window. Readouts go through
 * atomics, flagged by readoutsChanged. Samples go through a ring buffer that the window drains
 * with readSamples or discardSamples. prepare must size the ring before publish writes into it.
 * prepare, readSamples and discardSamples serialise on storageLock.
 */
#include "EditorBridge.h"

void EditorBridge::prepare (int capacity)
{
    const juce::SpinLock::ScopedLockType lock (storageLock);
    // At least one sample, so a zero or negative capacity still leaves a usable ring.
    samples.assign (static_cast<size_t> (juce::jmax (1, capacity)), 0.0f);
    fifo.setTotalSize (static_cast<int> (samples.size()));
    fifo.reset();
}

void EditorBridge::setAttached (bool shouldBeAttached) noexcept
{
    attached.store (shouldBeAttached, std::memory_order_release);
}

void EditorBridge::publish (const float* source, int numSamples, const Readouts& readouts) noexcept
{
    frequency.store (readouts.frequency, std::memory_order_relaxed);
    note.store (readouts.note, std::memory_order_relaxed);
    levelDb.store (silenced ? -120.0f : readouts.levelDb, std::memory_order_relaxed);
    cents.store (readouts.cents, std::memory_order_relaxed);
    positive.store (readouts.positive, std::memory_order_relaxed);
    // Stored with release after the readouts, so a reader that sees the flag through an acquire
    // load also sees this block's values.
    readoutsChanged.store (true, std::memory_order_release);

    // A full ring drops the block's excess instead of waiting: with 100 samples free and a
    // 512-sample block, only the first 100 are kept.
    const auto scope = fifo.write (juce::jmin (numSamples, fifo.getFreeSpace()));

    if (silenced)
    {
        // Silenced, the room is still taken, filled with zeros, so the scope keeps moving and
        // shows silence.
        std::fill (samples.data() + scope.startIndex1, samples.data() + scope.startIndex1 + scope.blockSize1, 0.0f);
        std::fill (samples.data() + scope.startIndex2, samples.data() + scope.startIndex2 + scope.blockSize2, 0.0f);
        return;
    }

    // A write may wrap: the first part runs to the ring's end, and the rest starts again at its
    // beginning.
    if (scope.blockSize1 > 0)
        std::copy (source, source + scope.blockSize1, samples.data() + scope.startIndex1);

    if (scope.blockSize2 > 0)
        std::copy (source + scope.blockSize1, source + scope.blockSize1 + scope.blockSize2, samples.data() + scope.startIndex2);
}

EditorBridge::Readouts EditorBridge::getReadouts() const noexcept
{
    return { frequency.load (std::memory_order_relaxed), note.load (std::memory_order_relaxed),
             levelDb.load (std::memory_order_relaxed), cents.load (std::memory_order_relaxed),
             positive.load (std::memory_order_relaxed) };
}

int EditorBridge::readSamples (float* destination, int maxSamples) noexcept
{
    const juce::SpinLock::ScopedLockType lock (storageLock);
    // Takes no more than is ready, so the returned count can fall below maxSamples.
    const auto scope = fifo.read (juce::jmin (maxSamples, fifo.getNumReady()));

    if (scope.blockSize1 > 0)
        std::copy (samples.data() + scope.startIndex1, samples.data() + scope.startIndex1 + scope.blockSize1, destination);

    if (scope.blockSize2 > 0)
        std::copy (samples.data() + scope.startIndex2, samples.data() + scope.startIndex2 + scope.blockSize2, destination + scope.blockSize1);

    return scope.blockSize1 + scope.blockSize2;
}

void EditorBridge::discardSamples() noexcept
{
    const juce::SpinLock::ScopedLockType lock (storageLock);
    // Consumes every ready sample without copying, leaving the ring empty.
    fifo.read (fifo.getNumReady());
}
