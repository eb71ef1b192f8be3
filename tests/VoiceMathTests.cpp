#include "processor/math/VoiceMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

// The engine's sin, tanh and exp are ported from the GNU C library. Every
// kernel this machine runs gives the per-value port's results bit for bit, on
// every platform; where the C library is the GNU one (and picks its variants
// for processors with fused multiply-add), the port gives the library's, and
// so do the ports of cos, tan and 10^x the filter designs use.
// Inputs: a spread of four million bit patterns covering every exponent (both
// signs, zeros, denormals, infinities, NaNs), the edges of each algorithm's
// paths, a dense sweep of the arguments the voice uses, and every run
// length's tail.
namespace
{
using Single = float (*) (float);
using RunKernel = bool (*) (VoiceMath::Kernel, const float*, float*, int) noexcept;

// The C library's functions (the float overloads).
float librarySin (float x) { return std::sin (x); }
float libraryTanh (float x) { return std::tanh (x); }
float libraryExp (float x) { return std::exp (x); }
float libraryCos (float x) { return std::cos (x); }
float libraryTan (float x) { return std::tan (x); }
float libraryPowerOfTen (float x) { return std::pow (10.0f, x); }

struct Function
{
    const char* name;
    Single port;
    Single library;
    RunKernel run;
};

const Function functions[] = {
    { "sin", VoiceMath::sin, librarySin, VoiceMath::sin },
    { "tanh", VoiceMath::tanh, libraryTanh, VoiceMath::tanh },
    { "exp", VoiceMath::exp, libraryExp, VoiceMath::exp },
};

// Ported for the filter designs, one value at a time.
struct SingleFunction
{
    const char* name;
    Single port;
    Single library;
};

const SingleFunction designFunctions[] = {
    { "cos", VoiceMath::cos, libraryCos },
    { "tan", VoiceMath::tan, libraryTan },
    { "powerOfTen", VoiceMath::powerOfTen, libraryPowerOfTen },
};

std::vector<float> inputs()
{
    std::vector<float> input;

    for (std::uint64_t bits = 0; bits < (1ull << 32); bits += 1021)
    {
        const auto pattern = static_cast<std::uint32_t> (bits);
        float value;
        std::memcpy (&value, &pattern, sizeof (value));
        input.push_back (value);
    }

    for (const auto value : { 0.0f, -0.0f, 1.0f, -1.0f, 22.0f, -22.0f, 0.34657359f, 1.03972077f, 44.0f, 1.0e-30f, 0x1p-12f, 0.785f, -0.786f, 119.9f, 120.0f, -120.0f, 1.0e6f, -3.0e38f, 80.0f, -80.0f, 88.0f, 88.72f, -88.0f, -103.0f, -103.3f, -103.5f, -104.0f, -1.0e4f })
        input.push_back (value);

    for (float value = -20.0f; value < 20.0f; value += 0.00037f)
        input.push_back (value);

    return input;
}

bool sameResult (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0 || (std::isnan (a) && std::isnan (b));
}

size_t countMismatches (const std::vector<float>& input, const std::vector<float>& output, Single reference)
{
    size_t mismatches = 0;

    for (size_t i = 0; i < input.size(); ++i)
        if (! sameResult (output[i], reference (input[i])))
            ++mismatches;

    return mismatches;
}

// Whether the C library here is the one ported, in the variant ported.
bool libraryIsThePortedOne()
{
#if defined(__GLIBC__) && (defined(__x86_64__) || defined(__i386__))
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
#else
    return false;
#endif
}
} // namespace

TEST (VoiceMath, EveryKernelMatchesThePerValuePort)
{
    const auto input = inputs();

    for (const auto& function : functions)
    {
        for (const auto kernel : { VoiceMath::Kernel::perValue, VoiceMath::Kernel::avx2, VoiceMath::Kernel::avx512 })
        {
            SCOPED_TRACE (std::string (function.name) + ", kernel " + std::to_string (static_cast<int> (kernel)));
            std::vector<float> output (input.size());

            if (! function.run (kernel, input.data(), output.data(), static_cast<int> (input.size())))
            {
                EXPECT_FALSE (VoiceMath::supports (kernel));
                continue;
            }

            EXPECT_EQ (countMismatches (input, output, function.port), 0u);

            // Runs of every length up to 40, so each vector width meets partial tails.
            for (int length = 1; length <= 40; ++length)
            {
                std::vector<float> tail (static_cast<size_t> (length), 7.0f);
                ASSERT_TRUE (function.run (kernel, input.data() + 100, tail.data(), length));

                for (int i = 0; i < length; ++i)
                    EXPECT_TRUE (sameResult (tail[static_cast<size_t> (i)], output[static_cast<size_t> (100 + i)])) << "length " << length << ", index " << i;
            }
        }
    }
}

TEST (VoiceMath, PerValuePortMatchesTheCLibrary)
{
    if (! libraryIsThePortedOne())
        GTEST_SKIP() << "the C library here is not the one the functions were ported from";

    const auto input = inputs();

    for (const auto& function : functions)
    {
        SCOPED_TRACE (function.name);
        std::vector<float> output (input.size());

        for (size_t i = 0; i < input.size(); ++i)
            output[i] = function.port (input[i]);

        EXPECT_EQ (countMismatches (input, output, function.library), 0u);
    }

    for (const auto& function : designFunctions)
    {
        SCOPED_TRACE (function.name);
        std::vector<float> output (input.size());

        for (size_t i = 0; i < input.size(); ++i)
            output[i] = function.port (input[i]);

        EXPECT_EQ (countMismatches (input, output, function.library), 0u);
    }
}
