#pragma once

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <vector>

// What a producer compares when stepping through sounds at an even level:
// the level envelope over the whole render in 30 frames, and the spectrum in
// third-octave bands of the pitch drop (first 0.25 s) and of the body (0.25 s
// to 1 s). Each part is in dB relative to the sound's own level, so loudness
// plays no part; quiet detail is floored where it stops being heard. Two
// fingerprints are compared as the RMS difference of their values in dB.
namespace SoundFingerprint
{
constexpr int envelopeFrames = 30;
constexpr double envelopeFloorDb = -40.0;
constexpr int bandCount = 27;
constexpr double lowestBandHz = 25.0;
constexpr double spectrumFloorDb = -60.0;

// Third-octave band levels of a Hann-windowed stretch, relative to its total.
inline std::vector<double> bandLevels (const std::vector<float>& samples, double sampleRate, size_t begin, size_t end)
{
    constexpr int order = 16;
    constexpr size_t size = size_t { 1 } << order;
    juce::dsp::FFT fft (order);
    std::vector<float> data (2 * size, 0.0f);
    const auto length = end - begin;

    for (size_t i = 0; i < length; ++i)
        data[i] = samples[begin + i] * static_cast<float> (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * static_cast<double> (i) / static_cast<double> (length - 1)));

    fft.performFrequencyOnlyForwardTransform (data.data(), true);

    std::vector<double> energy (bandCount, 0.0);
    double total = 0.0;

    for (size_t bin = 1; bin <= size / 2; ++bin)
    {
        const auto band = static_cast<int> (std::floor (3.0 * std::log2 (static_cast<double> (bin) * sampleRate / static_cast<double> (size) / lowestBandHz)));

        if (band >= 0 && band < bandCount)
        {
            const auto power = static_cast<double> (data[bin]) * data[bin];
            energy[static_cast<size_t> (band)] += power;
            total += power;
        }
    }

    for (auto& e : energy)
        e = std::max (10.0 * std::log10 (e / (total + 1.0e-30) + 1.0e-30), spectrumFloorDb);

    return energy;
}

// The fingerprint of a render of at least a second.
inline std::vector<double> of (const std::vector<float>& samples, double sampleRate)
{
    std::vector<double> values;
    const auto frameLength = samples.size() / envelopeFrames;

    for (size_t frame = 0; frame < envelopeFrames; ++frame)
    {
        double sum = 0.0;

        for (size_t i = frame * frameLength; i < (frame + 1) * frameLength; ++i)
            sum += static_cast<double> (samples[i]) * samples[i];

        values.push_back (10.0 * std::log10 (sum / static_cast<double> (frameLength) + 1.0e-20));
    }

    const auto loudest = *std::max_element (values.begin(), values.end());

    for (auto& v : values)
        v = std::max (v - loudest, envelopeFloorDb);

    const auto quarter = static_cast<size_t> (0.25 * sampleRate);
    const auto second = static_cast<size_t> (sampleRate);

    for (const auto& part : { bandLevels (samples, sampleRate, 0, quarter), bandLevels (samples, sampleRate, quarter, second) })
        values.insert (values.end(), part.begin(), part.end());

    return values;
}

inline double distanceDb (const std::vector<double>& a, const std::vector<double>& b)
{
    double sum = 0.0;

    for (size_t i = 0; i < a.size(); ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);

    return std::sqrt (sum / static_cast<double> (a.size()));
}
} // namespace SoundFingerprint
