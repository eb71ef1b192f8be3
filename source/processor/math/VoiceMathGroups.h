#pragma once

// The loop around the sine and exponential kernels, included by each kernel
// file. It has internal linkage, so every file keeps its own instructions.

namespace VoiceMath
{
namespace
{
using Single = float (*) (float) noexcept;

// The scalar ports' fused multiply-add as the instruction: the kernel files
// that use it run only on processors with FMA.
struct FusedInstruction
{
    static double fma (double a, double b, double c) noexcept
    {
        return __builtin_fma (a, b, c);
    }
};

// Whole groups of width values go to group (it reads in and writes out for
// its group); the values left over go to the scalar port one by one.
template <int width, typename Group>
inline __attribute__ ((always_inline)) void runInGroups (const float* in, float* out, int numSamples, Group group, Single single) noexcept
{
    int i = 0;

    for (; i + width <= numSamples; i += width)
        group (in + i, out + i);

    for (; i < numSamples; ++i)
        out[i] = single (in[i]);
}

// A group the kernel leaves to the scalar port (arguments outside the
// vector path's range).
template <int width>
inline void groupPerValue (const float* in, float* out, Single single) noexcept
{
    for (int j = 0; j < width; ++j)
        out[j] = single (in[j]);
}
} // namespace
} // namespace VoiceMath
