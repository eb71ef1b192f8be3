/*
 * Evaluates sin, tanh and exp over runs of floats by calling one of several kernels, chosen per
 * function. Each kernel can be picked explicitly, or the widest one this processor supports is
 * resolved once at static initialisation. A lookup returns null when the build, the C library or
 * the processor can't serve a kernel, and the per-value loop is always available as the fallback.
 */
#include "VoiceMath.h"

#include <cmath>
#include <initializer_list>

namespace VoiceMath
{
using Function = void (*) (const float*, float*, int) noexcept;

#if BRUMORA_VECTOR_MATH
void tanhAvx2 (const float* in, float* out, int numSamples) noexcept;
void tanhAvx512 (const float* in, float* out, int numSamples) noexcept;
void sinFma (const float* in, float* out, int numSamples) noexcept;
void sinAvx512 (const float* in, float* out, int numSamples) noexcept;
void expFma (const float* in, float* out, int numSamples) noexcept;
void expAvx512 (const float* in, float* out, int numSamples) noexcept;
#else
// This build has no vector kernels.
constexpr Function tanhAvx2 = nullptr, tanhAvx512 = nullptr, sinFma = nullptr, sinAvx512 = nullptr, expFma = nullptr, expAvx512 = nullptr;
#endif

namespace
{
void sinPerValue (const float* in, float* out, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        out[i] = std::sin (in[i]);
}

void tanhPerValue (const float* in, float* out, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        out[i] = std::tanh (in[i]);
}

void expPerValue (const float* in, float* out, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        out[i] = std::exp (in[i]);
}

// With vector math built in, this asks the processor at run time; __builtin_cpu_init runs first so
// the feature checks are valid even during static initialisation. The avx512 kernel needs both the
// F and DQ extensions.
bool supports (Kernel kernel) noexcept
{
#if BRUMORA_VECTOR_MATH
    __builtin_cpu_init();

    switch (kernel)
    {
        case Kernel::perValue:
            return true;
        case Kernel::avx2:
            return __builtin_cpu_supports ("avx2");
        case Kernel::avx512:
            return __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512dq");
    }

    // Reached only for a value outside the enum.
    return false;
#else
    return kernel == Kernel::perValue;
#endif
}

// The sine and exponential ports follow the C library's variants for
// processors with fused multiply-add, which the library picks when it may use
// both FMA and AVX2.
Function findFused (Kernel kernel, Function avx512, Function fma, Function perValue) noexcept
{
#if BRUMORA_VECTOR_MATH && defined(__GLIBC__)
    if (kernel == Kernel::avx512 && supports (Kernel::avx512))
        return avx512;

    if (kernel == Kernel::avx2 && supports (Kernel::avx2) && __builtin_cpu_supports ("fma"))
        return fma;
#else
    (void) avx512;
    (void) fma;
#endif
    // An AVX kernel the library, build or processor can't serve gives null, so the caller moves on
    // to a narrower kernel.
    return kernel == Kernel::perValue ? perValue : nullptr;
}

Function findSin (Kernel kernel) noexcept
{
    return findFused (kernel, sinAvx512, sinFma, sinPerValue);
}

Function findExp (Kernel kernel) noexcept
{
    return findFused (kernel, expAvx512, expFma, expPerValue);
}

// The tanh kernels depend on neither the C library nor FMA, only on the processor check.
Function findTanh (Kernel kernel) noexcept
{
    if (! supports (kernel))
        return nullptr;

    if (kernel == Kernel::avx512)
        return tanhAvx512;

    if (kernel == Kernel::avx2)
        return tanhAvx2;

    return tanhPerValue;
}

// The widest kernel this processor runs, chosen once when the plug-in loads.
Function fastest (Function (*find) (Kernel)) noexcept
{
    // Widest first: on a machine with AVX2 and FMA but no AVX-512, findSin (avx512) is null and
    // findSin (avx2) gives sinFma.
    for (auto kernel : { Kernel::avx512, Kernel::avx2 })
        if (auto* function = find (kernel))
            return function;

    return find (Kernel::perValue);
}

// The per-value lookup never returns null, so these pointers are never null.
const Function fastestSin = fastest (findSin);
const Function fastestTanh = fastest (findTanh);
const Function fastestExp = fastest (findExp);

// A null function writes nothing, leaving out as it was, and reports false.
bool run (Function function, const float* in, float* out, int numSamples) noexcept
{
    if (function == nullptr)
        return false;

    function (in, out, numSamples);
    return true;
}
} // namespace

void sin (const float* in, float* out, int numSamples) noexcept
{
    fastestSin (in, out, numSamples);
}

void tanh (const float* in, float* out, int numSamples) noexcept
{
    fastestTanh (in, out, numSamples);
}

void exp (const float* in, float* out, int numSamples) noexcept
{
    fastestExp (in, out, numSamples);
}

bool sin (Kernel kernel, const float* in, float* out, int numSamples) noexcept
{
    return run (findSin (kernel), in, out, numSamples);
}

bool tanh (Kernel kernel, const float* in, float* out, int numSamples) noexcept
{
    return run (findTanh (kernel), in, out, numSamples);
}

bool exp (Kernel kernel, const float* in, float* out, int numSamples) noexcept
{
    return run (findExp (kernel), in, out, numSamples);
}
} // namespace VoiceMath
