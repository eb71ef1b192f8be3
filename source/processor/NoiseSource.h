#pragma once

#include <juce_core/juce_core.h>

// The framework's random generator (the same 48-bit sequence and float
// mapping, so a seed gives the same noise), written inline: the voice draws
// up to three values per sample, and an out-of-line call in a sample loop
// would push the filter states out of registers.
class NoiseSource
{
public:
    // Starts where a default-constructed framework generator would.
    NoiseSource() : seed (juce::Random().getSeed()) {}

    void setSeed (juce::int64 newSeed) noexcept { seed = newSeed; }

    // A value in [0, 1).
    float nextFloat() noexcept
    {
        seed = static_cast<juce::int64> (((static_cast<juce::uint64> (seed) * 0x5deece66dLL) + 11) & 0xffffffffffffLL);
        const auto drawn = static_cast<juce::uint32> (static_cast<int> (seed >> 16));
        const auto result = static_cast<float> (drawn) / (static_cast<float> (std::numeric_limits<juce::uint32>::max()) + 1.0f);
        return result == 1.0f ? 1.0f - std::numeric_limits<float>::epsilon() : result;
    }

private:
    juce::int64 seed;
};
