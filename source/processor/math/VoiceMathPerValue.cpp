// The per-value kernel for processors without AVX2 and FMA, giving the very
// results the vector kernels give. The ports' polynomials run in plain double
// arithmetic first; that differs from the fused result by far less than 2^-40
// of the value, so wherever the value lies further than that from a midpoint
// between two floats both round to the same float. Otherwise (about one value
// in 30,000) the fused multiply-adds are emulated exactly. Built with
// -ffp-contract=off: the emulation relies on every operation being rounded on
// its own.
#include "VoiceMath.h"
#include "VoiceMathScalar.h"

namespace VoiceMath
{
namespace
{
struct Sum
{
    double rounded, error;
};

// a + b = rounded + error exactly.
inline Sum twoSum (double a, double b) noexcept
{
    const auto rounded = a + b;
    const auto bPart = rounded - a;
    const auto aPart = rounded - bPart;
    return { rounded, (a - aPart) + (b - bPart) };
}

// a + b rounded to odd: of the two doubles around an inexact sum, the one
// whose last mantissa bit is set.
inline double addRoundedToOdd (double a, double b) noexcept
{
    const auto sum = twoSum (a, b);
    const auto bits = Scalar::bitsOf (sum.rounded);

    if (sum.error == 0.0 || (bits & 1) != 0)
        return sum.rounded;

    const auto awayFromZero = (sum.error > 0.0) == (sum.rounded > 0.0);
    return Scalar::doubleOf (awayFromZero ? bits + 1 : bits - 1);
}

// The high 26 bits of x and the rest (Veltkamp's split).
inline Sum split (double x) noexcept
{
    const auto scaled = x * 134217729.0;
    const auto high = scaled - (scaled - x);
    return { high, x - high };
}

// a * b + c rounded once (Boldo and Melquiond's emulation): the product
// exactly as two doubles (Dekker), the three terms summed exactly to a head
// and a tail, the tail rounded to odd so that the last rounding cannot round
// twice. Exact for the magnitudes the ports use (no overflow, no underflow of
// the product's low part).
struct EmulatedFma
{
    static double fma (double a, double b, double c) noexcept
    {
        const auto [aHigh, aLow] = split (a);
        const auto [bHigh, bLow] = split (b);
        const auto productHigh = a * b;
        const auto productLow = ((aHigh * bHigh - productHigh) + aHigh * bLow + aLow * bHigh) + aLow * bLow;

        const auto lowSum = twoSum (c, productLow);
        const auto highSum = twoSum (productHigh, lowSum.rounded);
        return highSum.rounded + addRoundedToOdd (lowSum.error, highSum.error);
    }
};
struct Plain
{
    static double fma (double a, double b, double c) noexcept
    {
        return a * b + c;
    }
};

// Whether a double in the normal float range lies closer than 2^-40 of its
// value to a midpoint between two floats: the 29 bits a float drops, against
// half their range, with a margin of 2^13 units in the last place.
inline bool nearFloatMidpoint (double value) noexcept
{
    const auto dropped = static_cast<std::uint32_t> (Scalar::bitsOf (value)) & 0x1fffffffu;
    return dropped - (0x10000000u - 0x2000u) < 0x4000u;
}

inline float sinChecked (float y) noexcept
{
    const auto top = Scalar::topBits (y);

    if (top < 0x398 || top >= 0x7f8)
        return Scalar::sin<EmulatedFma> (y);

    const auto reduced = Scalar::reduce (y);
    const auto value = Scalar::sinPolynomial<Plain> (reduced);

    if (nearFloatMidpoint (value))
        return static_cast<float> (Scalar::sinPolynomial<EmulatedFma> (reduced));

    return static_cast<float> (value);
}

// Below |x| = 80 the result is a normal float. Here x 32/ln2 is rounded
// before the shift, unlike in the fused version, so next to a half it could
// round to the other k: those values go to the emulation. r = z - k is exact.
inline float expChecked (float x) noexcept
{
    if (Scalar::topBits (x) >= 0x42a)
        return Scalar::exp<EmulatedFma> (x);

    const auto z = ExpData::invLn2Scaled * static_cast<double> (x);
    auto kd = z + ExpData::shift;
    const auto k = Scalar::bitsOf (kd);
    kd -= ExpData::shift;
    const auto r = z - kd;

    if (__builtin_fabs (__builtin_fabs (r) - 0.5) < 0x1p-30)
        return Scalar::exp<EmulatedFma> (x);

    const auto value = Scalar::expPolynomial<Plain> (r, k);

    if (nearFloatMidpoint (value))
        return Scalar::exp<EmulatedFma> (x);

    return static_cast<float> (value);
}
} // namespace

float sin (float x) noexcept
{
    return sinChecked (x);
}

float tanh (float x) noexcept
{
    return Scalar::tanh (x);
}

float exp (float x) noexcept
{
    return expChecked (x);
}

float cos (float x) noexcept
{
    return Scalar::cos<EmulatedFma> (x);
}

float tan (float x) noexcept
{
    return Scalar::tan (x);
}

float powerOfTen (float x) noexcept
{
    return Scalar::powerOfTen<EmulatedFma> (x);
}

void sinPerValue (const float* in, float* out, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        out[i] = sinChecked (in[i]);
}

void tanhPerValue (const float* in, float* out, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        out[i] = Scalar::tanh (in[i]);
}

void expPerValue (const float* in, float* out, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        out[i] = expChecked (in[i]);
}
} // namespace VoiceMath
