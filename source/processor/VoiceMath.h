#pragma once

// sin, tanh and exp over a run of values, giving exactly what the C library's
// sinf, tanhf and expf give for each. Where the processor allows (on Linux), several
// values are computed at once by ports of the library's own algorithms, a
// few times faster than calling it per value; in place is fine.
namespace VoiceMath
{
void sin (const float* in, float* out, int numSamples) noexcept;
void tanh (const float* in, float* out, int numSamples) noexcept;
void exp (const float* in, float* out, int numSamples) noexcept;

// The implementations to choose from; tests run each one the machine has.
enum class Kernel
{
    perValue,
    avx2, // tanh: AVX2; sin and exp: AVX2 with fused multiply-add, as the C library needs
    avx512
};

// False, with nothing written, when this build or processor lacks the kernel.
bool sin (Kernel kernel, const float* in, float* out, int numSamples) noexcept;
bool tanh (Kernel kernel, const float* in, float* out, int numSamples) noexcept;
bool exp (Kernel kernel, const float* in, float* out, int numSamples) noexcept;
} // namespace VoiceMath
