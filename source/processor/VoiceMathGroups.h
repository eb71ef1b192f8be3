#pragma once

// The loop around the sine and exponential kernels, included by each kernel
// file. It has internal linkage, so every file keeps its own instructions.

namespace VoiceMath
{
namespace
{
using Single = float (*) (float);

// Whole groups of width values go to group (it reads in and writes out for
// its group); the values left over go to the C library one by one.
template <int width, typename Group>
inline __attribute__ ((always_inline)) void runInGroups (const float* in, float* out, int numSamples, Group group, Single single) noexcept
{
    int i = 0;

    for (; i + width <= numSamples; i += width)
        group (in + i, out + i);

    for (; i < numSamples; ++i)
        out[i] = single (in[i]);
}

// A group the kernel leaves to the C library.
template <int width>
inline void groupPerValue (const float* in, float* out, Single single) noexcept
{
    for (int j = 0; j < width; ++j)
        out[j] = single (in[j]);
}
} // namespace
} // namespace VoiceMath
