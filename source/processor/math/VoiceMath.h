#pragma once

// sin, tanh and exp over a run of values, with the same results on every
// platform and processor: ports of the GNU C library's sinf, tanhf and expf
// (the variants for processors with fused multiply-add), equal to it for
// every input, so no result depends on the C library underneath. Where the
// processor allows, several values are computed at once, a few times faster
// than one by one; in place is fine.
namespace VoiceMath
{
void sin (const float* in, float* out, int numSamples) noexcept;
void tanh (const float* in, float* out, int numSamples) noexcept;
void exp (const float* in, float* out, int numSamples) noexcept;

// One value, by the per-value port.
float sin (float x) noexcept;
float tanh (float x) noexcept;
float exp (float x) noexcept;

// For the filter designs: the library's cosf, tanf and powf (10, x), ported
// the same way.
float cos (float x) noexcept;
float tan (float x) noexcept;
float powerOfTen (float x) noexcept;

// The implementations to choose from; tests run each one the machine has.
enum class Kernel
{
    perValue,
    avx2, // tanh: AVX2; sin and exp: AVX2 with fused multiply-add
    avx512
};

// False, with nothing written, when this build or processor lacks the kernel.
bool sin (Kernel kernel, const float* in, float* out, int numSamples) noexcept;
bool tanh (Kernel kernel, const float* in, float* out, int numSamples) noexcept;
bool exp (Kernel kernel, const float* in, float* out, int numSamples) noexcept;

// Whether this processor runs the kernel (for tanh and for sin and exp alike).
bool supports (Kernel kernel) noexcept;

// The widest kernel this processor runs, used unless told otherwise.
Kernel fastest() noexcept;

// Makes the runs above use this kernel from now on (tests and benchmarks
// compare them); false, with nothing changed, when the processor lacks it.
// Not for the audio thread while it renders.
bool use (Kernel kernel) noexcept;
} // namespace VoiceMath
