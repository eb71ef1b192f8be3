// Built with AVX-512 instructions; called only on processors that have them.
// The C library's expf on eight lanes in double precision: the same
// constants and a fused multiply-add exactly where the library's variant for
// processors with FMA has one, so every result is the same.

// GCC 12's own AVX-512 conversion intrinsics pass an undefined vector as the
// merge source they ignore, which it then reports as uninitialised.
#if defined(__GNUC__) && ! defined(__clang__)
    #pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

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
inline __m256 expEight (__m256 y) noexcept
{
    const auto x = _mm512_cvtps_pd (y);
    const auto invLn2 = _mm512_set1_pd (ExpData::invLn2Scaled);
    const auto shift = _mm512_set1_pd (ExpData::shift);

    // k = round (x 32/ln2) in the low bits of the shifted sum; r the rest.
    const auto shifted = _mm512_fmadd_pd (invLn2, x, shift);
    const auto k = _mm512_castpd_si512 (shifted);
    const auto r = _mm512_fmsub_pd (invLn2, x, _mm512_sub_pd (shifted, shift));

    // 2^(k/32): the table entry for k mod 32 from four registers of eight,
    // with k << 47 added into the exponent.
    const auto* table = reinterpret_cast<const double*> (ExpData::table);
    const auto low = _mm512_permutex2var_pd (_mm512_load_pd (table), k, _mm512_load_pd (table + 8));
    const auto high = _mm512_permutex2var_pd (_mm512_load_pd (table + 16), k, _mm512_load_pd (table + 24));
    const auto entry = _mm512_mask_blend_pd (_mm512_test_epi64_mask (k, _mm512_set1_epi64 (16)), low, high);
    const auto scale = _mm512_castsi512_pd (_mm512_add_epi64 (_mm512_castpd_si512 (entry), _mm512_slli_epi64 (k, 47)));

    const auto z = _mm512_fmadd_pd (r, _mm512_set1_pd (ExpData::c0), _mm512_set1_pd (ExpData::c1));
    const auto r2 = _mm512_mul_pd (r, r);
    auto p = _mm512_fmadd_pd (r, _mm512_set1_pd (ExpData::c2), _mm512_set1_pd (1.0));
    p = _mm512_fmadd_pd (z, r2, p);
    return _mm512_cvtpd_ps (_mm512_mul_pd (p, scale));
}

// Lanes at |x| >= 88 leave the main path: below the underflow bound the
// result is +0; anything else (overflow, the last denormal range, NaN) goes
// to the scalar port.
inline void expGroup (const float* in, float* out) noexcept
{
    const auto y = _mm256_loadu_ps (in);
    const auto top = _mm256_and_si256 (_mm256_srli_epi32 (_mm256_castps_si256 (y), 20), _mm256_set1_epi32 (0x7ff));
    const auto large = _mm256_cmpgt_epi32 (top, _mm256_set1_epi32 (static_cast<int> (ExpData::largeTop) - 1));
    const auto zero = _mm256_castps_si256 (_mm256_cmp_ps (y, _mm256_set1_ps (ExpData::underflowBound), _CMP_LT_OQ));

    if (_mm256_testz_si256 (large, large))
        _mm256_storeu_ps (out, expEight (y));
    else if (_mm256_testc_si256 (zero, large))
        _mm256_storeu_ps (out, _mm256_andnot_ps (_mm256_castsi256_ps (zero), expEight (y)));
    else
        groupPerValue<8> (in, out, Scalar::exp<FusedInstruction>);
}
} // namespace

void expAvx512 (const float* in, float* out, int numSamples) noexcept
{
    runInGroups<8> (in, out, numSamples, expGroup, Scalar::exp<FusedInstruction>);
}
} // namespace VoiceMath
