#pragma once

// sin, tanh and exp one value at a time (and cos, tan and 10^x for the
// filter designs): ports of the GNU C library's sinf, tanhf (with expm1f),
// expf, cosf, tanf and powf (LGPL-2.1-or-later; tanhf, expm1f and tanf are
// fdlibm's, under Sun's permissive notice), operation for operation, so every
// result equals the library's for every input. sinf, cosf, expf and powf are
// the library's variants for processors with fused multiply-add:
// Fused::fma (a, b, c) must give a * b + c rounded once. Included by the per-value file (an exact
// emulation) and by the vector kernel files (the instruction) for the values
// their groups leave over; everything has internal linkage, so each file
// keeps its own instructions.
//
// Only builtins here: an inline C++ library function compiled in a kernel
// file could be picked by the linker for every caller.

#include "VoiceMathExpData.h"

#include <cstdint>

namespace VoiceMath
{
namespace
{
namespace Scalar
{
inline std::uint32_t bitsOf (float x) noexcept
{
    std::uint32_t bits;
    __builtin_memcpy (&bits, &x, sizeof (bits));
    return bits;
}

inline float floatOf (std::uint32_t bits) noexcept
{
    float x;
    __builtin_memcpy (&x, &bits, sizeof (x));
    return x;
}

inline std::uint64_t bitsOf (double x) noexcept
{
    std::uint64_t bits;
    __builtin_memcpy (&bits, &x, sizeof (bits));
    return bits;
}

inline double doubleOf (std::uint64_t bits) noexcept
{
    double x;
    __builtin_memcpy (&x, &bits, sizeof (x));
    return x;
}

// The exponent and top mantissa bits of |x|, as the library compares them.
inline std::uint32_t topBits (float x) noexcept
{
    return (bitsOf (x) >> 20) & 0x7ff;
}

// 4/pi to 192 bits, eight new bits per entry, for reducing large arguments.
constexpr std::uint32_t fourOverPi[24] = {
    0xa2, 0xa2f9, 0xa2f983, 0xa2f9836e,
    0xf9836e4e, 0x836e4e44, 0x6e4e4415, 0x4e441529,
    0x441529fc, 0x1529fc27, 0x29fc2757, 0xfc2757d1,
    0x2757d1f5, 0x57d1f534, 0xd1f534dd, 0xf534ddc0,
    0x34ddc0db, 0xddc0db62, 0xc0db6295, 0xdb629599,
    0x6295993c, 0x95993c43, 0x993c4390, 0x3c439041
};

// An argument of sin reduced to [-pi/4, pi/4]: the remainder with the sign
// of its quadrant applied, and the quadrant.
struct Reduced
{
    double x;
    int quadrant;
};

// The sine polynomial on even quadrants, the cosine polynomial on odd ones
// (negated in quadrants 2 and 3, where the library negates its coefficients,
// which negates every rounding step exactly). In double precision; the
// library rounds it to float.
template <typename Fused>
inline double sinPolynomial (Reduced reduced) noexcept
{
    const auto x = reduced.x;
    const auto x2 = x * x;

    if ((reduced.quadrant & 1) == 0)
    {
        const auto x3 = x * x2;
        const auto s1 = Fused::fma (x2, -0x1.994eb3774cf24p-13, 0x1.1107605230bc4p-7);
        const auto x7 = x3 * x2;
        const auto s = Fused::fma (x3, -0x1.555545995a603p-3, x);
        return Fused::fma (x7, s1, s);
    }

    const auto x4 = x2 * x2;
    const auto c2 = Fused::fma (x2, 0x1.99343027bf8c3p-16, -0x1.6c087e89a359dp-10);
    const auto c1 = Fused::fma (x2, -0x1.ffffffd0c621cp-2, 0x1p0);
    const auto x6 = x4 * x2;
    const auto c = Fused::fma (x4, 0x1.55553e1068f19p-5, c1);
    const auto cosine = Fused::fma (x6, c2, c);
    return (reduced.quadrant & 2) != 0 ? -cosine : cosine;
}

// Multiples of pi/2 for arguments of 120 and beyond: the mantissa times the
// bits of 4/pi that matter at its exponent, in integers; the quadrant in n,
// the remainder in radians returned.
inline double reduceLarge (std::uint32_t xi, int& n) noexcept
{
    const auto* bits = &fourOverPi[(xi >> 26) & 15];
    const auto shift = static_cast<int> ((xi >> 23) & 7);

    xi = (xi & 0xffffff) | 0x800000;
    xi <<= shift;

    // x 4/pi as a fixed-point number with two integer bits (mod 4).
    std::uint64_t product = static_cast<std::uint32_t> (xi * bits[0]);
    const auto middle = static_cast<std::uint64_t> (xi) * bits[4];
    const auto low = static_cast<std::uint64_t> (xi) * bits[8];
    product = (low >> 32) | (product << 32);
    product += middle;

    const auto quadrant = (product + (1ull << 61)) >> 62;
    product -= quadrant << 62;
    n = static_cast<int> (quadrant);
    return static_cast<double> (static_cast<std::int64_t> (product)) * 0x1.921FB54442D18p-62;
}

// The reduction for finite |y| from 2^-12 on.
inline Reduced reduce (float y) noexcept
{
    const double x = y;
    const auto top = topBits (y);

    // Below pi/4 the argument is used as it is.
    if (top < 0x3f4)
        return { x, 0 };

    // Below 120: the quadrant n rounded from x 2/pi scaled by 2^24, and
    // x - n pi/2 rounded once, as the library's fused multiply-add gives it:
    // n pi/2 is the exact n (pi/2)High plus the exact n (pi/2)Low, and x less
    // the first is exact (they lie within a factor of two of each other).
    if (top < 0x42f)
    {
        const auto scaled = x * 0x1.45F306DC9C883p+23;
        const int n = (static_cast<std::int32_t> (scaled) + 0x800000) >> 24;
        constexpr double halfPiHigh = 0x1.921FB54442Cp0, halfPiLow = 0x1.921FB54442D18p0 - halfPiHigh;
        const auto r = (x - n * halfPiHigh) - n * halfPiLow;
        return { (n & 3) == 1 || (n & 3) == 2 ? -r : r, n };
    }

    const auto xi = bitsOf (y);
    int n = 0;
    const auto r = reduceLarge (xi, n);
    const auto quadrant = (n + static_cast<int> (xi >> 31)) & 3;
    return { quadrant == 1 || quadrant == 2 ? -r : r, (n & 1) | (quadrant & 2) };
}

template <typename Fused>
inline float sin (float y) noexcept
{
    const auto top = topBits (y);

    // Below 2^-12 sin(x) is x.
    if (top < 0x398)
        return y;

    // Infinities and NaNs.
    if (top >= 0x7f8)
        return (y - y) / (y - y);

    return static_cast<float> (sinPolynomial<Fused> (reduce (y)));
}

template <typename Fused>
inline float cos (float y) noexcept
{
    const auto top = topBits (y);

    // Below 2^-12 cos(x) is 1.
    if (top < 0x398)
        return 1.0f;

    if (top >= 0x7f8)
        return (y - y) / (y - y);

    // The sine's reduction one quadrant on.
    auto reduced = reduce (y);
    reduced.quadrant ^= 1;
    return static_cast<float> (sinPolynomial<Fused> (reduced));
}

// tan on [-pi/4, pi/4] for x + y (y a small correction), as tan for iy = 1,
// -1/tan for iy = -1; plain float arithmetic.
inline float tanKernel (float x, float y, int iy) noexcept
{
    constexpr float t[] = { 3.3333334327e-01f, 1.3333334029e-01f, 5.3968254477e-02f, 2.1869488060e-02f,
                            8.8632395491e-03f, 3.5920790397e-03f, 1.4562094584e-03f, 5.8804126456e-04f,
                            2.4646313977e-04f, 7.8179444245e-05f, 7.1407252108e-05f, -1.8558637748e-05f,
                            2.5907305826e-05f };
    const auto hx = static_cast<std::int32_t> (bitsOf (x));
    const auto ix = hx & 0x7fffffff;

    if (ix < 0x39000000)
    {
        if ((ix | (iy + 1)) == 0)
            return 1.0f / __builtin_fabsf (x);

        return iy == 1 ? x : -1.0f / x;
    }

    const auto large = ix >= 0x3f2ca140;

    // Near pi/4: tan(pi/4 - x) from a small argument.
    if (large)
    {
        if (hx < 0)
        {
            x = -x;
            y = -y;
        }

        const auto z = 7.8539812565e-01f - x;
        const auto w = 3.7748947079e-08f - y;
        x = z + w;
        y = 0.0f;

        if (__builtin_fabsf (x) < 0x1p-13f)
            return static_cast<float> ((1 - ((hx >> 30) & 2)) * iy) * (1.0f - static_cast<float> (2 * iy) * x);
    }

    const auto z = x * x;
    auto w = z * z;
    auto r = t[1] + w * (t[3] + w * (t[5] + w * (t[7] + w * (t[9] + w * t[11]))));
    auto v = z * (t[2] + w * (t[4] + w * (t[6] + w * (t[8] + w * (t[10] + w * t[12])))));
    auto s = z * x;
    r = y + z * (s * (r + v) + y);
    r += t[0] * s;
    w = x + r;

    if (large)
    {
        v = static_cast<float> (iy);
        return static_cast<float> (1 - ((hx >> 30) & 2)) * (v - 2.0f * (x - (w * w / (w + v) - r)));
    }

    if (iy == 1)
        return w;

    // -1 / (x + r), accurately: both split at 12 mantissa bits.
    auto high = floatOf (bitsOf (w) & 0xfffff000u);
    v = r - (high - x);
    const auto a = -1.0f / w;
    const auto t0 = floatOf (bitsOf (a) & 0xfffff000u);
    s = 1.0f + t0 * high;
    return t0 + a * (s + t0 * v);
}

// tan with the library's plain (unfused) reduction by pi/2.
inline float tan (float x) noexcept
{
    const auto xi = bitsOf (x);
    const auto ix = xi & 0x7fffffffu;

    if (ix <= 0x3f490fda)
        return tanKernel (x, 0.0f, 1);

    if (ix >= 0x7f800000)
        return x - x;

    double dx = x;
    int n = 0;

    if (topBits (x) < 0x42f)
    {
        const auto scaled = dx * 0x1.45F306DC9C883p+23;
        n = (static_cast<std::int32_t> (scaled) + 0x800000) >> 24;
        const auto multiple = n * 0x1.921FB54442D18p0;
        dx = dx - multiple;
    }
    else
    {
        dx = reduceLarge (xi, n);
        dx = (xi >> 31) != 0 ? -dx : dx;
    }

    const auto high = static_cast<float> (dx);
    const auto low = static_cast<float> (dx - high);
    return tanKernel (high, low, 1 - ((n & 1) << 1));
}

// exp(x) - 1 in plain float arithmetic.
inline float expm1 (float x) noexcept
{
    const auto hxBits = bitsOf (x);
    const auto negative = (hxBits & 0x80000000u) != 0;
    const auto hx = hxBits & 0x7fffffffu;

    // From |x| = 27 ln2 on: NaN, the infinities, overflow, or -1.
    if (hx >= 0x4195b844)
    {
        if (hx >= 0x42b17218)
        {
            if (hx > 0x7f800000)
                return x + x;

            if (hx == 0x7f800000)
                return negative ? -1.0f : x;

            if (x > 8.8721679688e+01f)
                return __builtin_inff();
        }

        if (negative)
            return -1.0f;
    }

    float hi = 0.0f, lo = 0.0f, c = 0.0f;
    int k = 0;

    // x = k ln2 + r with |r| <= 0.5 ln2; k is +-1 below 1.5 ln2.
    if (hx > 0x3eb17218)
    {
        if (hx < 0x3F851592)
        {
            hi = negative ? x + 6.9313812256e-01f : x - 6.9313812256e-01f;
            lo = negative ? -9.0580006145e-06f : 9.0580006145e-06f;
            k = negative ? -1 : 1;
        }
        else
        {
            k = static_cast<int> (1.4426950216e+00f * x + (negative ? -0.5f : 0.5f));
            const auto t = static_cast<float> (k);
            hi = x - t * 6.9313812256e-01f;
            lo = t * 9.0580006145e-06f;
        }

        x = hi - lo;
        c = (hi - x) - lo;
    }
    else if (hx < 0x33000000)
    {
        return x;
    }

    const auto hfx = 0.5f * x;
    const auto hxs = x * hfx;
    const auto r1 = 1.0f + hxs * (-3.3333335072e-02f + hxs * (1.5873016091e-03f + hxs * (-7.9365076090e-05f + hxs * (4.0082177293e-06f + hxs * -2.0109921195e-07f))));
    auto t = 3.0f - r1 * hfx;
    auto e = hxs * ((r1 - t) / (6.0f - x * t));

    if (k == 0)
        return x - (x * e - hxs);

    e = (x * (e - c) - c);
    e -= hxs;

    if (k == -1)
        return 0.5f * (x - e) - 0.5f;

    if (k == 1)
        return x < -0.25f ? -2.0f * (e - (x + 0.5f)) : 1.0f + 2.0f * (x - e);

    const auto exponent = static_cast<std::uint32_t> (k) << 23;

    if (k <= -2 || k > 56)
        return floatOf (bitsOf (1.0f - (e - x)) + exponent) - 1.0f;

    if (k < 23)
    {
        t = floatOf (0x3f800000u - (0x1000000u >> k));
        return floatOf (bitsOf (t - (e - x)) + exponent);
    }

    t = floatOf (static_cast<std::uint32_t> (0x7f - k) << 23);
    auto y = x - (e + t);
    y += 1.0f;
    return floatOf (bitsOf (y) + exponent);
}

// tanh: 1 - 2 / (expm1(2|x|) + 2) from |x| = 1 on, -t / (t + 2) with
// t = expm1(-2|x|) below, 1 from 22 on, the sign put back at the end.
inline float tanh (float x) noexcept
{
    const auto jx = bitsOf (x);
    const auto ix = jx & 0x7fffffffu;
    const auto negative = (jx & 0x80000000u) != 0;

    if (ix >= 0x7f800000)
        return negative ? 1.0f / x - 1.0f : 1.0f / x + 1.0f;

    float z = 1.0f;

    if (ix < 0x41b00000)
    {
        if (ix == 0)
            return x;

        if (ix < 0x24000000)
            return x * (1.0f + x);

        const auto ax = floatOf (ix);

        if (ix >= 0x3f800000)
        {
            z = 1.0f - 2.0f / (expm1 (2.0f * ax) + 2.0f);
        }
        else
        {
            const auto t = expm1 (-2.0f * ax);
            z = -t / (t + 2.0f);
        }
    }

    return negative ? -z : z;
}

// exp(x) = 2^(k/32) 2^(r/32): 2^(k/32) from the table, 2^(r/32) a cubic in
// r, in double precision; the library rounds it to float.
template <typename Fused>
inline double expPolynomial (double r, std::uint64_t k) noexcept
{
    const auto s = doubleOf (ExpData::table[k % 32] + (k << 47));
    const auto z = Fused::fma (ExpData::c0, r, ExpData::c1);
    const auto r2 = r * r;
    auto y = Fused::fma (ExpData::c2, r, 1.0);
    y = Fused::fma (z, r2, y);
    return y * s;
}

template <typename Fused>
inline float exp (float x) noexcept
{
    const double xd = x;

    // |x| >= 88, infinities and NaNs.
    if (topBits (x) >= ExpData::largeTop)
    {
        if (bitsOf (x) == 0xff800000u)
            return 0.0f;

        if (topBits (x) >= 0x7f8)
            return x + x;

        if (x > 0x1.62e42ep6f)
            return __builtin_inff();

        if (x < ExpData::underflowBound)
            return 0.0f;

        // Results that round to the smallest denormal in every rounding mode
        // are returned as the library returns them.
        if (x < -0x1.9d1d9ep6f)
            return 0x1p-149f;
    }

    // k = round (x 32/ln2) in the low bits of the shifted sum; r the rest.
    auto kd = Fused::fma (ExpData::invLn2Scaled, xd, ExpData::shift);
    const auto k = bitsOf (kd);
    kd -= ExpData::shift;
    const auto r = Fused::fma (ExpData::invLn2Scaled, xd, -kd);
    return static_cast<float> (expPolynomial<Fused> (r, k));
}
// 10^y, as the library's powf (10, y) gives it: y log2(10) from the
// library's log2 (a table of 16 and a polynomial), then 2^that from the
// exponential's table and a cubic.
template <typename Fused>
inline double log2OfTen() noexcept
{
    // 10 = 2^3 1.25; the table entry for 1.25 (index 13) and its centre.
    constexpr double invc = 0x1.9c2d163a1aa2dp-1, logc = 0x1.40645f0c6651cp-2;
    const auto r = Fused::fma (1.25, invc, -1.0);
    const auto y0 = logc + 3.0;
    const auto r2 = r * r;
    auto y = Fused::fma (0x1.27616c9496e0bp-2, r, -0x1.71969a075c67ap-2);
    const auto p = Fused::fma (0x1.ec70a6ca7baddp-2, r, -0x1.7154748bef6c8p-1);
    const auto r4 = r2 * r2;
    auto q = Fused::fma (0x1.71547652ab82bp0, r, y0);
    q = Fused::fma (p, r2, q);
    return Fused::fma (y, r4, q);
}

template <typename Fused>
inline float powerOfTen (float y) noexcept
{
    const auto iy = bitsOf (y);

    // y zero, infinite or NaN.
    if (2 * iy - 1 >= 2u * 0x7f800000 - 1)
    {
        if (2 * iy == 0)
            return 1.0f;

        if (2 * iy > 2u * 0x7f800000)
            return 10.0f + y;

        return (iy & 0x80000000u) != 0 ? 0.0f : y * y;
    }

    const auto ylogx = y * log2OfTen<Fused>();

    // |y log2(10)| >= 126: overflow, underflow, or the smallest denormal.
    if (((bitsOf (ylogx) >> 47) & 0xffff) >= (bitsOf (126.0) >> 47))
    {
        if (ylogx > 0x1.fffffffd1d571p+6)
            return __builtin_inff();

        if (ylogx <= -150.0)
            return 0.0f;

        if (ylogx < -149.0)
            return 0x1p-149f;
    }

    constexpr double shift = 0x1.8p+52 / 32;
    auto kd = ylogx + shift;
    const auto k = bitsOf (kd);
    kd -= shift;
    const auto r = ylogx - kd;

    const auto s = doubleOf (ExpData::table[k % 32] + (k << 47));
    const auto z = Fused::fma (0x1.c6af84b912394p-5, r, 0x1.ebfce50fac4f3p-3);
    const auto r2 = r * r;
    auto result = Fused::fma (0x1.62e42ff0c52d6p-1, r, 1.0);
    result = Fused::fma (z, r2, result);
    return static_cast<float> (result * s);
}
} // namespace Scalar
} // namespace
} // namespace VoiceMath
