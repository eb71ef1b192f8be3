// Built with AVX-512 instructions; called only on processors that have them.
// The C library's sinf for |x| < 120 on eight lanes, as VoiceMathSinAvx2.cpp
// does on four: the same operations, the same fused multiply-adds.

// GCC 12's own AVX-512 conversion intrinsics pass an undefined vector as the
// merge source they ignore, which it then reports as uninitialised.
#if defined(__GNUC__) && ! defined(__clang__)
    #pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "VoiceMathGroups.h"
#include "VoiceMathScalar.h"

#include <immintrin.h>

// Only intrinsics and builtins here: an inline C++ library function
// compiled in this file could be picked by the linker for every caller.

namespace VoiceMath
{
namespace
{
inline __m256 sinEight (__m256 y) noexcept
{
    const auto x = _mm512_cvtps_pd (y);
    const auto top = _mm256_and_si256 (_mm256_srli_epi32 (_mm256_castps_si256 (y), 20), _mm256_set1_epi32 (0x7ff));

    // Quadrant: x * 2/pi scaled by 2^24, truncated, rounded in the top bits.
    const auto scaled = _mm512_mul_pd (x, _mm512_set1_pd (0x1.45F306DC9C883p+23));
    const auto n = _mm256_srai_epi32 (_mm256_add_epi32 (_mm512_cvttpd_epi32 (scaled), _mm256_set1_epi32 (0x800000)), 24);
    const auto reduced = _mm512_fnmadd_pd (_mm512_cvtepi32_pd (n), _mm512_set1_pd (0x1.921FB54442D18p0), x);

    // Below pi/4 (by the top twelve bits) the argument is used as it is.
    const auto small = _mm256_cmpgt_epi32 (_mm256_set1_epi32 (0x3f4), top);
    const auto r = _mm512_mask_blend_pd (_mm256_movemask_ps (_mm256_castsi256_ps (small)), reduced, x);
    const auto quadrant = _mm256_andnot_si256 (small, n);

    // Odd quadrants take the cosine polynomial; quadrants 2 and 3 negate.
    const auto odd = static_cast<__mmask8> (_mm256_movemask_ps (_mm256_castsi256_ps (_mm256_slli_epi32 (quadrant, 31))));
    const auto sign = _mm512_sub_pd (_mm512_set1_pd (1.0), _mm512_cvtepi32_pd (_mm256_and_si256 (quadrant, _mm256_set1_epi32 (2))));

    const auto x2 = _mm512_mul_pd (r, r);
    const auto xs = _mm512_mul_pd (r, sign);

    const auto s1 = _mm512_fmadd_pd (x2, _mm512_set1_pd (-0x1.994eb3774cf24p-13), _mm512_set1_pd (0x1.1107605230bc4p-7));
    const auto x3 = _mm512_mul_pd (x2, xs);
    const auto x5 = _mm512_mul_pd (x2, x3);
    const auto s = _mm512_fmadd_pd (x3, _mm512_set1_pd (-0x1.555545995a603p-3), xs);
    const auto sine = _mm512_fmadd_pd (s1, x5, s);

    const auto x4 = _mm512_mul_pd (x2, x2);
    const auto c1 = _mm512_fmadd_pd (x2, _mm512_set1_pd (-0x1.ffffffd0c621cp-2), _mm512_set1_pd (0x1p0));
    const auto c2 = _mm512_fmadd_pd (x2, _mm512_set1_pd (0x1.99343027bf8c3p-16), _mm512_set1_pd (-0x1.6c087e89a359dp-10));
    const auto x6 = _mm512_mul_pd (x2, x4);
    const auto c = _mm512_fmadd_pd (x4, _mm512_set1_pd (0x1.55553e1068f19p-5), c1);
    const auto cosine = _mm512_mul_pd (_mm512_fmadd_pd (c2, x6, c), sign);

    const auto result = _mm512_cvtpd_ps (_mm512_mask_blend_pd (odd, sine, cosine));

    // Below 2^-12 sin(x) is x.
    const auto tiny = _mm256_castsi256_ps (_mm256_cmpgt_epi32 (_mm256_set1_epi32 (0x398), top));
    return _mm256_blendv_ps (result, y, tiny);
}

// Lanes at 120 and beyond, infinities and NaNs go to the scalar port.
inline bool allInRange (__m256 y) noexcept
{
    const auto top = _mm256_and_si256 (_mm256_srli_epi32 (_mm256_castps_si256 (y), 20), _mm256_set1_epi32 (0x7ff));
    return _mm256_movemask_epi8 (_mm256_cmpgt_epi32 (top, _mm256_set1_epi32 (0x42e))) == 0;
}
} // namespace

void sinAvx512 (const float* in, float* out, int numSamples) noexcept
{
    runInGroups<8> (
        in, out, numSamples, [] (const float* group, float* result)
        {
            const auto y = _mm256_loadu_ps (group);

            if (allInRange (y))
                _mm256_storeu_ps (result, sinEight (y));
            else
                groupPerValue<8> (group, result, Scalar::sin<FusedInstruction>);
        },
        Scalar::sin<FusedInstruction>);
}
} // namespace VoiceMath
