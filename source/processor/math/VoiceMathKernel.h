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

// a in the lanes where mask is all ones, else b (a blend under a mask register
// where the instruction set has them).
template <typename Vector>
inline __attribute__ ((always_inline)) Vector choose (Ints mask, Vector a, Vector b) noexcept
{
    return mask ? a : b;
}

// exp(x) - 1 for the arguments tanh below passes: 2|x| from 2 to 44, or
// -2|x| above -2. x = k ln2 + r, a rational approximation on r, then 2^k put
// back through the exponent field. (The library's paths for k = 1 and for
// results near -1 are never taken for these arguments and are left out.)
inline __attribute__ ((always_inline)) Floats expm1 (Floats x) noexcept
{
    const Floats zero {};
    const Ints none {};
    const auto ln2Hi = zero + 6.9313812256e-01f;
    const auto ln2Lo = zero + 9.0580006145e-06f;

    const auto hx = as<Ints> (x) & 0x7fffffff;
    const Ints negative = as<Ints> (x) < 0;

    // Reduction above 0.5 ln2; k is +-1 below 1.5 ln2, else rounded. With
    // k = +-1, k ln2 is exact, so one formula serves both.
    const auto half = choose (negative, zero - 0.5f, zero + 0.5f);
    const Floats scaled = 1.4426950216e+00f * x + half;
    const auto rounded = __builtin_convertvector(scaled, Ints);
    const Ints nearOne = hx < 0x3f851592;
    const auto reducedK = choose (nearOne, choose (negative, none - 1, none + 1), rounded);
    const auto tk = __builtin_convertvector(reducedK, Floats);
    const auto hi = x - tk * ln2Hi;
    const auto lo = tk * ln2Lo;
    const Ints reduced = hx > 0x3eb17218;
    const auto r = choose (reduced, hi - lo, x);
    const auto c = (hi - r) - lo;
    const auto k = choose (reduced, reducedK, none);

    const auto hfx = 0.5f * r;
    const auto hxs = r * hfx;
    const auto r1 = 1.0f + hxs * (-3.3333335072e-02f + hxs * (1.5873016091e-03f + hxs * (-7.9365076090e-05f + hxs * (4.0082177293e-06f + hxs * -2.0109921195e-07f))));
    const auto t = 3.0f - r1 * hfx;
    auto e = hxs * ((r1 - t) / (6.0f - r * t));
    const auto resultNoScale = r - (r * e - hxs);

    e = (r * (e - c) - c);
    e -= hxs;
    const auto resultMinusOne = 0.5f * (r - e) - 0.5f;

    const auto shift = as<Bits> (k) << 23;
    const auto eMinusR = e - r;
    const auto resultFar = as<Floats> (as<Bits> (1.0f - eMinusR) + shift) - 1.0f;

    // 2^-k, for the k from 3 to 56 that use it.
    const auto twoToMinusK = as<Floats> (as<Bits> (0x7f - k) << 23);
    const auto resultSmallK = as<Floats> (as<Bits> ((1.0f - twoToMinusK) - eMinusR) + shift);

    auto resultLargeK = r - (e + twoToMinusK);
    resultLargeK += 1.0f;
    resultLargeK = as<Floats> (as<Bits> (resultLargeK) + shift);

    auto result = choose (k < 23, resultSmallK, resultLargeK);
    result = choose ((k <= -2) | (k > 56), resultFar, result);
    result = choose (k == -1, resultMinusOne, result);
    result = choose (k == 0, resultNoScale, result);
    return choose (hx < 0x33000000, x, result);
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
