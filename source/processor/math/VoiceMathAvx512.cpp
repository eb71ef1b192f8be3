// Built with AVX-512 instructions; called only on processors that have them.
#define VOICE_MATH_LANES 16
#include "VoiceMathKernel.h"

namespace VoiceMath
{
void tanhAvx512 (const float* in, float* out, int numSamples) noexcept
{
    tanhRun (in, out, numSamples);
}
} // namespace VoiceMath
