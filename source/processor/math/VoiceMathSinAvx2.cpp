// Built with AVX2 and FMA instructions; called only on processors that have
// both, where the C library runs the same fused operations for sinf. The
// algorithm and its constants are the GNU C library's (LGPL-2.1-or-later).
#include "VoiceMathGroups.h"
#include "VoiceMathScalar.h"

#include <immintrin.h>

// Only intrinsics and builtins here: an inline C++ library function
// compiled in this file could be picked by the linker for every caller.

namespace VoiceMath
{
namespace
{
// The C library's sinf for |x| < 120 on four lanes, in double precision with
// the same constants, the same rounding of the quadrant, and a fused
// multiply-add exactly where the library has one, so every result is the same.
inline __m128 sinFour (__m128 y) noexcept
{
    const auto x = _mm256_cvtps_pd (y);
    const auto top = _mm_and_si128 (_mm_srli_epi32 (_mm_castps_si128 (y), 20), _mm_set1_epi32 (0x7ff));

    // Quadrant: x * 2/pi scaled by 2^24, truncated, rounded in the top bits.
    const auto scaled = _mm256_mul_pd (x, _mm256_set1_pd (0x1.45F306DC9C883p+23));
    const auto n = _mm_srai_epi32 (_mm_add_epi32 (_mm256_cvttpd_epi32 (scaled), _mm_set1_epi32 (0x800000)), 24);
    const auto reduced = _mm256_fnmadd_pd (_mm256_cvtepi32_pd (n), _mm256_set1_pd (0x1.921FB54442D18p0), x);

    // Below pi/4 (by the top twelve bits) the argument is used as it is.
    const auto small = _mm_cmpgt_epi32 (_mm_set1_epi32 (0x3f4), top);
    const auto r = _mm256_blendv_pd (reduced, x, _mm256_castsi256_pd (_mm256_cvtepi32_epi64 (small)));
    const auto quadrant = _mm256_cvtepi32_epi64 (_mm_andnot_si128 (small, n));

    // Odd quadrants take the cosine polynomial (bit 0 moved to the bit a blend
    // looks at); quadrants 2 and 3 negate (bit 1 moved to the sign, which is
    // exactly a multiplication by -1).
    const auto odd = _mm256_castsi256_pd (_mm256_slli_epi64 (quadrant, 63));
    const auto negate = _mm256_castsi256_pd (_mm256_slli_epi64 (_mm256_srli_epi64 (quadrant, 1), 63));

    const auto x2 = _mm256_mul_pd (r, r);
    const auto xs = _mm256_xor_pd (r, negate);

    const auto s1 = _mm256_fmadd_pd (x2, _mm256_set1_pd (-0x1.994eb3774cf24p-13), _mm256_set1_pd (0x1.1107605230bc4p-7));
    const auto x3 = _mm256_mul_pd (x2, xs);
    const auto x5 = _mm256_mul_pd (x2, x3);
    const auto s = _mm256_fmadd_pd (x3, _mm256_set1_pd (-0x1.555545995a603p-3), xs);
    const auto sine = _mm256_fmadd_pd (s1, x5, s);

    const auto x4 = _mm256_mul_pd (x2, x2);
    const auto c1 = _mm256_fmadd_pd (x2, _mm256_set1_pd (-0x1.ffffffd0c621cp-2), _mm256_set1_pd (0x1p0));
    const auto c2 = _mm256_fmadd_pd (x2, _mm256_set1_pd (0x1.99343027bf8c3p-16), _mm256_set1_pd (-0x1.6c087e89a359dp-10));
    const auto x6 = _mm256_mul_pd (x2, x4);
    const auto c = _mm256_fmadd_pd (x4, _mm256_set1_pd (0x1.55553e1068f19p-5), c1);
    const auto cosine = _mm256_xor_pd (_mm256_fmadd_pd (c2, x6, c), negate);

    const auto result = _mm256_cvtpd_ps (_mm256_blendv_pd (sine, cosine, odd));

    // Below 2^-12 sin(x) is x.
    const auto tiny = _mm_castsi128_ps (_mm_cmplt_epi32 (top, _mm_set1_epi32 (0x398)));
    return _mm_blendv_ps (result, y, tiny);
}

// Lanes at 120 and beyond, infinities and NaNs go to the scalar port.
inline bool allInRange (__m128 y) noexcept
{
    const auto top = _mm_and_si128 (_mm_srli_epi32 (_mm_castps_si128 (y), 20), _mm_set1_epi32 (0x7ff));
    return _mm_movemask_epi8 (_mm_cmpgt_epi32 (top, _mm_set1_epi32 (0x42e))) == 0;
}
} // namespace

void sinFma (const float* in, float* out, int numSamples) noexcept
{
    runInGroups<4> (
        in, out, numSamples, [] (const float* group, float* result)
        {
            const auto y = _mm_loadu_ps (group);

            if (allInRange (y))
                _mm_storeu_ps (result, sinFour (y));
            else
                groupPerValue<4> (group, result, Scalar::sin<FusedInstruction>);
        },
        Scalar::sin<FusedInstruction>);
}
} // namespace VoiceMath
