#include "VoiceMath.h"

#include <cmath>
#include <initializer_list>

namespace VoiceMath
{
#if BRUMORA_VECTOR_TANH
void tanhAvx2 (const float* in, float* out, int numSamples) noexcept;
void tanhAvx512 (const float* in, float* out, int numSamples) noexcept;
#endif

namespace
{
void tanhPerValue (const float* in, float* out, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        out[i] = std::tanh (in[i]);
}

using Function = void (*) (const float*, float*, int) noexcept;

Function find (Kernel kernel) noexcept
{
#if BRUMORA_VECTOR_TANH
    __builtin_cpu_init();

    if (kernel == Kernel::avx512)
        return __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512dq") ? tanhAvx512 : nullptr;

    if (kernel == Kernel::avx2)
        return __builtin_cpu_supports ("avx2") ? tanhAvx2 : nullptr;
#else
    if (kernel != Kernel::perValue)
        return nullptr;
#endif
    return tanhPerValue;
}

// The widest kernel this processor runs, chosen once when the plug-in loads.
const Function fastest = []() noexcept
{
    for (auto kernel : { Kernel::avx512, Kernel::avx2 })
        if (auto* function = find (kernel))
            return function;

    return find (Kernel::perValue);
}();
} // namespace

void tanh (const float* in, float* out, int numSamples) noexcept
{
    fastest (in, out, numSamples);
}

bool tanh (Kernel kernel, const float* in, float* out, int numSamples) noexcept
{
    auto* function = find (kernel);

    if (function == nullptr)
        return false;

    function (in, out, numSamples);
    return true;
}
} // namespace VoiceMath
