#pragma once

// tanh over a run of values, giving exactly what the C library's tanhf gives
// for each. Where the processor has AVX2 or AVX-512 (on Linux), eight or
// sixteen values are computed at once by a port of the library's own
// algorithm, several times faster than calling it per value.
namespace VoiceMath
{
void tanh (const float* in, float* out, int numSamples) noexcept;

// The implementations to choose from; tests run each one the machine has.
enum class Kernel
{
    perValue,
    avx2,
    avx512
};

// False, with nothing written, when this build or processor lacks the kernel.
bool tanh (Kernel kernel, const float* in, float* out, int numSamples) noexcept;
} // namespace VoiceMath
