// Built with AVX2 instructions; called only on processors that have them.
#define VOICE_MATH_LANES 8
#include "VoiceMathKernel.h"

namespace VoiceMath
{
void tanhAvx2 (const float* in, float* out, int numSamples) noexcept
{
    tanhRun (in, out, numSamples);
}
} // namespace VoiceMath
