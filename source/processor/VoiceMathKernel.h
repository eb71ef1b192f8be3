#pragma once

// The lane-parallel tanh behind VoiceMath::tanh, included by one source file
// per instruction set with VOICE_MATH_LANES set to its vector width. Everything
// here has internal linkage, so each file keeps its own instructions.
//
// It reproduces the GNU C library's tanhf and expm1f (plain float arithmetic)
// operation for operation, for all four billion inputs: every path is computed
// on every lane and the right result chosen per lane with bit masks.
// The algorithm and its constants are the library's (fdlibm's, under Sun's
// permissive notice, within the LGPL-2.1-or-later C library).

#include <cstddef>
#include <cstdint>

namespace VoiceMath
{
namespace
{
constexpr int lanes = VOICE_MATH_LANES;
using Floats = float __attribute__ ((vector_size (4 * lanes)));
using Ints = std::int32_t __attribute__ ((vector_size (4 * lanes)));
using Bits = std::uint32_t __attribute__ ((vector_size (4 * lanes)));

// Lane-wise reinterpretation: a vector cast keeps the bits.
template <typename To, typename From>
inline __attribute__ ((always_inline)) To as (From x) noexcept
{
    return (To) x;
}

// a in the lanes where mask is all ones, else b.
inline __attribute__ ((always_inline)) Floats choose (Ints mask, Floats a, Floats b) noexcept
{
    return as<Floats> ((as<Ints> (a) & mask) | (as<Ints> (b) & ~mask));
}

inline __attribute__ ((always_inline)) Ints choose (Ints mask, Ints a, Ints b) noexcept
{
    return (a & mask) | (b & ~mask);
}

// exp(x) - 1 for finite |x| <= 44: x = k ln2 + r, a rational approximation
// on r, then 2^k put back through the exponent field.
inline __attribute__ ((always_inline)) Floats expm1 (Floats x) noexcept
{
    const Floats zero {};
    const Ints none {};
    const auto ln2Hi = zero + 6.9313812256e-01f;
    const auto ln2Lo = zero + 9.0580006145e-06f;

    const auto hx = as<Ints> (x) & 0x7fffffff;
    const Ints negative = as<Ints> (x) < 0;

    // Reduction above 0.5 ln2; k is +-1 below 1.5 ln2, else rounded.
    const auto half = choose (negative, zero - 0.5f, zero + 0.5f);
    const Floats scaled = 1.4426950216e+00f * x + half;
    const auto rounded = __builtin_convertvector(scaled, Ints);
    const Ints nearOne = hx < 0x3f851592;
    const auto reducedK = choose (nearOne, choose (negative, none - 1, none + 1), rounded);
    const auto tk = __builtin_convertvector(reducedK, Floats);
    const auto hi = choose (nearOne, choose (negative, x + ln2Hi, x - ln2Hi), x - tk * ln2Hi);
    const auto lo = choose (nearOne, choose (negative, zero - ln2Lo, ln2Lo), tk * ln2Lo);
    const Ints reduced = hx > 0x3eb17218;
    const auto r = choose (reduced, hi - lo, x);
    const auto c = (hi - r) - lo;
    const auto k = reducedK & reduced;

    const auto hfx = 0.5f * r;
    const auto hxs = r * hfx;
    const auto r1 = 1.0f + hxs * (-3.3333335072e-02f + hxs * (1.5873016091e-03f + hxs * (-7.9365076090e-05f + hxs * (4.0082177293e-06f + hxs * -2.0109921195e-07f))));
    const auto t = 3.0f - r1 * hfx;
    auto e = hxs * ((r1 - t) / (6.0f - r * t));
    const auto resultNoScale = r - (r * e - hxs);

    e = (r * (e - c) - c);
    e -= hxs;
    const auto resultMinusOne = 0.5f * (r - e) - 0.5f;
    const auto resultOne = choose (r < -0.25f, -2.0f * (e - (r + 0.5f)), 1.0f + 2.0f * (r - e));

    const auto shift = as<Bits> (k) << 23;
    const auto resultFar = as<Floats> (as<Bits> (1.0f - (e - r)) + shift) - 1.0f;

    auto smallK = choose (k > 1, k, none + 1);
    smallK = choose (smallK < 22, smallK, none + 22);
    const auto oneMinusTiny = 1.0f - as<Floats> (as<Bits> (0x7f - smallK) << 23);
    const auto resultSmallK = as<Floats> (as<Bits> (oneMinusTiny - (e - r)) + shift);

    auto largeK = choose (k > 23, k, none + 23);
    largeK = choose (largeK < 56, largeK, none + 56);
    const auto tiny = as<Floats> (as<Bits> (0x7f - largeK) << 23);
    auto resultLargeK = r - (e + tiny);
    resultLargeK += 1.0f;
    resultLargeK = as<Floats> (as<Bits> (resultLargeK) + shift);

    auto result = choose (k < 23, resultSmallK, resultLargeK);
    result = choose ((k <= -2) | (k > 56), resultFar, result);
    result = choose (k == 1, resultOne, result);
    result = choose (k == -1, resultMinusOne, result);
    result = choose (k == 0, resultNoScale, result);
    result = choose (hx < 0x33000000, x, result);
    return choose (negative & (hx >= 0x4195b844), zero - 1.0f, result);
}

// tanh: 1 - 2 / (expm1(2|x|) + 2) from |x| = 1 on, -t / (t + 2) with
// t = expm1(-2|x|) below, 1 from 22 on, the sign put back at the end.
inline __attribute__ ((always_inline)) Floats tanh (Floats x) noexcept
{
    const Floats zero {};
    const auto ix = as<Ints> (x) & 0x7fffffff;

    const Ints large = ix >= 0x3f800000;
    auto ax = as<Floats> (ix);
    ax = choose (ax < 22.0f, ax, zero + 22.0f);
    const auto t = expm1 (choose (large, 2.0f * ax, -2.0f * ax));
    const auto quotient = choose (large, zero + 2.0f, -t) / (t + 2.0f);
    auto z = choose (large, 1.0f - quotient, quotient);
    z = choose (ix >= 0x41b00000, zero + 1.0f, z);

    auto result = as<Floats> (as<Bits> (z) ^ (as<Bits> (x) & 0x80000000u));
    result = choose (ix < 0x24000000, x * (1.0f + x), result);
    return choose (ix > 0x7f800000, x + x, result);
}

inline __attribute__ ((always_inline)) void tanhRun (const float* in, float* out, int numSamples) noexcept
{
    int i = 0;

    for (; i + lanes <= numSamples; i += lanes)
    {
        Floats x;
        __builtin_memcpy (&x, in + i, sizeof (x));
        const auto y = tanh (x);
        __builtin_memcpy (out + i, &y, sizeof (y));
    }

    if (i < numSamples)
    {
        Floats x {};
        const auto rest = sizeof (float) * static_cast<std::size_t> (numSamples - i);
        __builtin_memcpy (&x, in + i, rest);
        const auto y = tanh (x);
        __builtin_memcpy (out + i, &y, rest);
    }
}
} // namespace
} // namespace VoiceMath
