#pragma once

#include <cmath>
#include <vector>

// Numbers a musician checks on a render: level and pitch.
namespace AudioMeasures
{
inline double rms (const std::vector<float>& samples, double sampleRate, double fromSeconds, double toSeconds)
{
    const auto begin = static_cast<size_t> (fromSeconds * sampleRate);
    const auto end = std::min (samples.size(), static_cast<size_t> (toSeconds * sampleRate));
    double sum = 0.0;

    for (auto i = begin; i < end; ++i)
        sum += static_cast<double> (samples[i]) * samples[i];

    return end > begin ? std::sqrt (sum / static_cast<double> (end - begin)) : 0.0;
}

inline double rmsDb (const std::vector<float>& samples, double sampleRate, double fromSeconds, double toSeconds)
{
    return 20.0 * std::log10 (rms (samples, sampleRate, fromSeconds, toSeconds) + 1.0e-12);
}

// Fundamental from the rising zero crossings of a window, interpolated
// between samples. The voice's waveform crosses upwards once per cycle.
inline double frequency (const std::vector<float>& samples, double sampleRate, double fromSeconds, double toSeconds)
{
    const auto begin = static_cast<size_t> (fromSeconds * sampleRate);
    const auto end = std::min (samples.size(), static_cast<size_t> (toSeconds * sampleRate));
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (auto i = begin + 1; i < end; ++i)
    {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
        {
            const auto at = static_cast<double> (i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);

            if (first < 0.0)
                first = at;

            last = at;
            ++crossings;
        }
    }

    return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}
} // namespace AudioMeasures
