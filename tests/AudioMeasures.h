#pragma once

#include <algorithm>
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

// The largest magnitude; a sample that is not a number counts as far above any ceiling.
inline float peak (const std::vector<float>& samples)
{
    float largest = 0.0f;

    for (auto s : samples)
        largest = std::max (largest, std::isfinite (s) ? std::abs (s) : 1.0e9f);

    return largest;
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

// Fundamental from the autocorrelation of a window: the shortest lag that
// repeats the waveform nearly as well as the best one (so not an octave
// below), refined between samples. Holds where a bright, saturated waveform
// crosses zero more than once a cycle. Looks for 10 to 2,000 Hz.
inline double pitch (const std::vector<float>& samples, double sampleRate, double fromSeconds, double toSeconds)
{
    const auto begin = static_cast<size_t> (fromSeconds * sampleRate);
    const auto end = std::min (samples.size(), static_cast<size_t> (toSeconds * sampleRate));
    const auto minLag = static_cast<size_t> (sampleRate / 2000.0);
    const auto maxLag = std::min (static_cast<size_t> (sampleRate / 10.0), (end - begin) / 2);

    if (end <= begin || maxLag <= minLag + 2)
        return 0.0;

    const auto length = end - begin - maxLag;
    std::vector<double> similarity (maxLag + 2, 0.0);

    for (auto lag = minLag; lag <= maxLag + 1 && lag + length <= end - begin; ++lag)
    {
        double product = 0.0, energyA = 0.0, energyB = 0.0;

        for (size_t i = 0; i < length; ++i)
        {
            const double a = samples[begin + i], b = samples[begin + i + lag];
            product += a * b;
            energyA += a * a;
            energyB += b * b;
        }

        similarity[lag] = energyA > 0.0 && energyB > 0.0 ? product / std::sqrt (energyA * energyB) : 0.0;
    }

    double best = 0.0;

    for (auto lag = minLag + 1; lag < maxLag; ++lag)
        best = std::max (best, similarity[lag]);

    for (auto lag = minLag + 1; lag < maxLag; ++lag)
    {
        const auto here = similarity[lag];

        if (here >= 0.9 * best && here >= similarity[lag - 1] && here >= similarity[lag + 1])
        {
            const auto curve = similarity[lag - 1] - 2.0 * here + similarity[lag + 1];
            const auto shift = curve < 0.0 ? 0.5 * (similarity[lag - 1] - similarity[lag + 1]) / curve : 0.0;
            return sampleRate / (static_cast<double> (lag) + shift);
        }
    }

    return 0.0;
}
} // namespace AudioMeasures
