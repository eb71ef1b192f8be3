#pragma once

#include "ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// The A/B compare: two slots of sound. The active slot is the parameters
// themselves; this keeps the other one, as normalised values in the
// parameter table's order. Only sound parameters take part: the playing
// settings stay as they are through every switch and copy.
class SoundSlots
{
public:
    using Values = std::array<float, std::tuple_size_v<std::decay_t<decltype (ParameterTable::entries)>>>;

    // Message thread: the other slot takes the current sound.
    void copyCurrentToOther (const juce::Array<juce::AudioProcessorParameter*>& parameters);

    // Message thread: the other slot's sound becomes the parameters (the host
    // hears of each change) and the current sound is kept as the other slot.
    void switchSlots (const juce::Array<juce::AudioProcessorParameter*>& parameters);

    // 0 for A, 1 for B.
    int getActive() const noexcept { return active.load(); }

    // The other slot's values, and setting both it and which slot is active
    // (the project state). Safe from any thread.
    Values getOther() const;
    void restore (const Values& other, int activeSlot);

private:
    mutable juce::SpinLock lock;
    Values otherSound {};
    std::atomic<int> active { 0 };
};
