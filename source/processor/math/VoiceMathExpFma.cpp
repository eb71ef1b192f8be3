// Built with AVX2 and FMA instructions; called only on processors that have
// both, where the C library runs the same fused operations for expf. The
// library's expf on four lanes in double precision, as VoiceMathExpAvx512.cpp
// does on eight.
#include "VoiceMathExpData.h"
#include "VoiceMathGroups.h"
#include "VoiceMathScalar.h"

#include <immintrin.h>

// Only intrinsics and builtins here: an inline C++ library function
// compiled in this file could be picked by the linker for every caller.

namespace VoiceMath
{
namespace
{
inline __m128 expFour (__m128 y) noexcept
{
    const auto x = _mm256_cvtps_pd (y);
    const auto invLn2 = _mm256_set1_pd (ExpData::invLn2Scaled);
    const auto shift = _mm256_set1_pd (ExpData::shift);

    const auto shifted = _mm256_fmadd_pd (invLn2, x, shift);
    const auto k = _mm256_castpd_si256 (shifted);
    const auto r = _mm256_fmsub_pd (invLn2, x, _mm256_sub_pd (shifted, shift));

    const auto index = _mm256_and_si256 (k, _mm256_set1_epi64x (31));
    const auto entry = _mm256_i64gather_epi64 (reinterpret_cast<const long long*> (ExpData::table), index, 8);
    const auto scale = _mm256_castsi256_pd (_mm256_add_epi64 (entry, _mm256_slli_epi64 (k, 47)));

    const auto z = _mm256_fmadd_pd (r, _mm256_set1_pd (ExpData::c0), _mm256_set1_pd (ExpData::c1));
    const auto r2 = _mm256_mul_pd (r, r);
    auto p = _mm256_fmadd_pd (r, _mm256_set1_pd (ExpData::c2), _mm256_set1_pd (1.0));
    p = _mm256_fmadd_pd (z, r2, p);
    return _mm256_cvtpd_ps (_mm256_mul_pd (p, scale));
}

// Lanes at |x| >= 88 leave the main path, as in VoiceMathExpAvx512.cpp.
inline void expGroup (const float* in, float* out) noexcept
{
    const auto y = _mm_loadu_ps (in);
    const auto top = _mm_and_si128 (_mm_srli_epi32 (_mm_castps_si128 (y), 20), _mm_set1_epi32 (0x7ff));
    const auto large = _mm_cmpgt_epi32 (top, _mm_set1_epi32 (static_cast<int> (ExpData::largeTop) - 1));
    const auto zero = _mm_castps_si128 (_mm_cmplt_ps (y, _mm_set1_ps (ExpData::underflowBound)));

    if (_mm_testz_si128 (large, large))
        _mm_storeu_ps (out, expFour (y));
    else if (_mm_testc_si128 (zero, large))
        _mm_storeu_ps (out, _mm_andnot_ps (_mm_castsi128_ps (zero), expFour (y)));
    else
        groupPerValue<4> (in, out, Scalar::exp<FusedInstruction>);
}
} // namespace

void expFma (const float* in, float* out, int numSamples) noexcept
{
    runInGroups<4> (in, out, numSamples, expGroup, Scalar::exp<FusedInstruction>);
}
} // namespace VoiceMath
