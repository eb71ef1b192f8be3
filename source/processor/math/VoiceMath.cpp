/*
 * Dispatches sin, tanh and exp runs to one of three kernel sets through function pointers. At
 * load, find(widest()) picks the widest set that the build and processor can run. That is at least
 * the per-value set, so the three pointers are never null and the plain runs call through them
 * without a check. The overloads that take a Kernel bypass the pointers and ask find on each call,
 * and use swaps all three pointers together.
 */
#include "VoiceMath.h"

#include <atomic>
#include <initializer_list>

namespace VoiceMath
{
using Function = void (*) (const float*, float*, int) noexcept;

void sinPerValue (const float* in, float* out, int numSamples) noexcept;
void tanhPerValue (const float* in, float* out, int numSamples) noexcept;
void expPerValue (const float* in, float* out, int numSamples) noexcept;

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
// The AVX2 kernels of sin and exp also need fused multiply-add; every
// processor with AVX-512 has it.
bool runs (Kernel kernel) noexcept
{
#if BRUMORA_VECTOR_MATH
    // Called before any __builtin_cpu_supports because this runs during static initialisation,
    // which may come before the compiler runtime's own CPU detection.
    __builtin_cpu_init();

    switch (kernel)
    {
        case Kernel::perValue:
            return true;
        case Kernel::avx2:
            return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
        case Kernel::avx512:
            return __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512dq");
    }

    // Reached only for a value outside the three enumerators.
    return false;
#else
    return kernel == Kernel::perValue;
#endif
}

struct Functions
{
    Function sin, tanh, exp;
};

Functions find (Kernel kernel) noexcept
{
    if (! runs (kernel))
        return { nullptr, nullptr, nullptr };

    // The AVX2 set pairs the FMA builds of sin and exp with the plain AVX2 tanh.
    if (kernel == Kernel::avx512)
        return { sinAvx512, tanhAvx512, expAvx512 };

    if (kernel == Kernel::avx2)
        return { sinFma, tanhAvx2, expFma };

    return { sinPerValue, tanhPerValue, expPerValue };
}

Kernel widest() noexcept
{
    // Widest first; testing sin stands for all three, since find fills or empties them together.
    for (auto kernel : { Kernel::avx512, Kernel::avx2 })
        if (find (kernel).sin != nullptr)
            return kernel;

    return Kernel::perValue;
}

// The kernel in use, chosen once when the plug-in loads. Relaxed atomics: a
// change only ever comes from a test or a benchmark between renders.
const Functions initial = find (widest());
// Defined after initial in the same file, so initial is already computed when these are
// initialised.
std::atomic<Function> currentSin { initial.sin };
std::atomic<Function> currentTanh { initial.tanh };
std::atomic<Function> currentExp { initial.exp };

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
    currentSin.load (std::memory_order_relaxed) (in, out, numSamples);
}

void tanh (const float* in, float* out, int numSamples) noexcept
{
    currentTanh.load (std::memory_order_relaxed) (in, out, numSamples);
}

void exp (const float* in, float* out, int numSamples) noexcept
{
    currentExp.load (std::memory_order_relaxed) (in, out, numSamples);
}

bool sin (Kernel kernel, const float* in, float* out, int numSamples) noexcept
{
    return run (find (kernel).sin, in, out, numSamples);
}

bool tanh (Kernel kernel, const float* in, float* out, int numSamples) noexcept
{
    return run (find (kernel).tanh, in, out, numSamples);
}

bool exp (Kernel kernel, const float* in, float* out, int numSamples) noexcept
{
    return run (find (kernel).exp, in, out, numSamples);
}

bool supports (Kernel kernel) noexcept
{
    return find (kernel).sin != nullptr;
}

Kernel fastest() noexcept
{
    // Recomputed on each call, so it reports what the processor offers, not the kernel a later use
    // selected.
    return widest();
}

bool use (Kernel kernel) noexcept
{
    const auto functions = find (kernel);

    if (functions.sin == nullptr)
        return false;

    // The three stores are separate, so a render running meanwhile could take sin from the new set
    // and exp from the old one.
    currentSin.store (functions.sin, std::memory_order_relaxed);
    currentTanh.store (functions.tanh, std::memory_order_relaxed);
    currentExp.store (functions.exp, std::memory_order_relaxed);
    return true;
}
} // namespace VoiceMath
