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
        seed = static_cast<juce::int64> (advance (static_cast<juce::uint64> (seed), multiplier, increment));
        return toFloat (static_cast<juce::uint64> (seed));
    }

    // The next count values, the same as count calls of nextFloat(). Four
    // interleaved streams, each jumping four draws per step, so the
    // generator's multiply chain does not set the pace.
    void fill (float* out, int count) noexcept
    {
        auto state = static_cast<juce::uint64> (seed);
        int i = 0;

        if (count >= 4)
        {
            juce::uint64 lanes[4];

            for (auto& lane : lanes)
                lane = state = advance (state, multiplier, increment);

            for (;; i += 4)
            {
                for (int j = 0; j < 4; ++j)
                    out[i + j] = toFloat (lanes[j]);

                state = lanes[3];

                if (i + 8 > count)
                    break;

                for (auto& lane : lanes)
                    lane = advance (lane, multiplierFour, incrementFour);
            }

            i += 4;
        }

        for (; i < count; ++i)
            out[i] = toFloat (state = advance (state, multiplier, increment));

        seed = static_cast<juce::int64> (state);
    }

private:
    static constexpr juce::uint64 mask = 0xffffffffffffULL;
    static constexpr juce::uint64 multiplier = 0x5deece66dULL;
    static constexpr juce::uint64 increment = 11;

    // Four steps at once: x -> m^4 x + c (m^3 + m^2 + m + 1), modulo 2^48.
    static constexpr juce::uint64 multiplierFour = (multiplier * multiplier * multiplier * multiplier) & mask;
    static constexpr juce::uint64 incrementFour = (increment * (multiplier * multiplier * multiplier + multiplier * multiplier + multiplier + 1)) & mask;

    static juce::uint64 advance (juce::uint64 state, juce::uint64 times, juce::uint64 plus) noexcept
    {
        return (state * times + plus) & mask;
    }

    static float toFloat (juce::uint64 state) noexcept
    {
        const auto drawn = static_cast<juce::uint32> (static_cast<int> (state >> 16));
        const auto result = static_cast<float> (drawn) / (static_cast<float> (std::numeric_limits<juce::uint32>::max()) + 1.0f);
        return result == 1.0f ? 1.0f - std::numeric_limits<float>::epsilon() : result;
    }

    juce::int64 seed;
};
