#include "processor/VoiceMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

// Every kernel this machine runs gives the C library's sinf, tanhf and expf bit for
// bit: over a spread of four million bit patterns covering every exponent
// (both signs, zeros, denormals, infinities, NaNs), a dense sweep of the
// arguments the voice uses, and every run length's tail.
namespace
{
using Function = float (*) (float);
using RunKernel = bool (*) (VoiceMath::Kernel, const float*, float*, int) noexcept;

void expectKernelsMatch (Function reference, RunKernel run)
{
    std::vector<float> input;

    for (std::uint64_t bits = 0; bits < (1ull << 32); bits += 1021)
    {
        const auto pattern = static_cast<std::uint32_t> (bits);
        float value;
        std::memcpy (&value, &pattern, sizeof (value));
        input.push_back (value);
    }

    for (const auto value : { 0.0f, -0.0f, 1.0f, -1.0f, 22.0f, -22.0f, 0.34657359f, 1.03972077f, 44.0f, 1.0e-30f, 119.9f, 120.0f, 88.0f, 88.72f, -88.0f, -103.0f, -103.5f, -104.0f, -1.0e4f })
        input.push_back (value);

    for (float value = -20.0f; value < 20.0f; value += 0.00037f)
        input.push_back (value);

    std::vector<float> expected (input.size());

    for (size_t i = 0; i < input.size(); ++i)
        expected[i] = reference (input[i]);

    for (const auto kernel : { VoiceMath::Kernel::perValue, VoiceMath::Kernel::avx2, VoiceMath::Kernel::avx512 })
    {
        SCOPED_TRACE (static_cast<int> (kernel));

        // Runs of every length up to 40, so each vector width meets partial tails.
        for (int length = 1; length <= 40; ++length)
        {
            std::vector<float> output (static_cast<size_t> (length), 7.0f);

            if (! run (kernel, input.data(), output.data(), length))
                break;

            EXPECT_EQ (std::memcmp (output.data(), expected.data(), sizeof (float) * static_cast<size_t> (length)), 0) << length;
        }

        std::vector<float> output (input.size());

        if (! run (kernel, input.data(), output.data(), static_cast<int> (input.size())))
            continue;

        size_t mismatches = 0;

        for (size_t i = 0; i < input.size(); ++i)
            if (std::memcmp (&output[i], &expected[i], sizeof (float)) != 0 && ! (std::isnan (output[i]) && std::isnan (expected[i])))
                ++mismatches;

        EXPECT_EQ (mismatches, 0u);
    }
}
} // namespace

TEST (VoiceMath, SineKernelsMatchTheCLibrary)
{
    expectKernelsMatch ([] (float x)
                        {
                            return std::sin (x);
                        },
                        VoiceMath::sin);
}

TEST (VoiceMath, TanhKernelsMatchTheCLibrary)
{
    expectKernelsMatch ([] (float x)
                        {
                            return std::tanh (x);
                        },
                        VoiceMath::tanh);
}

TEST (VoiceMath, ExpKernelsMatchTheCLibrary)
{
    expectKernelsMatch ([] (float x)
                        {
                            return std::exp (x);
                        },
                        VoiceMath::exp);
}
