#include "AudioMeasures.h"
#include "ProcessorHarness.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetParameters.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>
#include <string>

// The factory library as a producer browses it: every preset played on F1,
// the new ones at an even level, none sounding like another.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int noteF1 = 41; // F1 as the renderer names notes (C3 = MIDI 60)
constexpr float outputCeiling = 0.97f;
constexpr size_t originalPresets = 20;

// What a producer compares when stepping through presets at an even level:
// the level envelope over the first 1.5 s in 50 ms frames, and the spectrum
// in third-octave bands of the pitch drop (first 0.25 s) and of the body
// (0.25 s to 1 s). Each part is in dB relative to the sound's own level, so
// loudness plays no part; quiet detail is floored where it stops being heard.
constexpr double fingerprintSeconds = 1.5;
constexpr int envelopeFrames = 30;
constexpr double envelopeFloorDb = -40.0;
constexpr int bandCount = 27;
constexpr double lowestBandHz = 25.0;
constexpr double spectrumFloorDb = -60.0;

// Two sounds closer than this, as the RMS difference of their fingerprints in
// dB, are too alike to be worth two places in the library.
constexpr double minimumDistanceDb = 3.0;

struct Measured
{
    std::string name;
    double rmsDb;
    float peak;
    std::vector<double> fingerprint;
};

std::vector<float> playF1 (int row)
{
    ProcessorHarness harness (sampleRate, 512, 2);
    harness.processor.seedRandomGenerators (808);
    PresetParameters::applyFactoryPreset (harness.processor, row);
    return harness.render (static_cast<int> (fingerprintSeconds * sampleRate), { { 0, true, noteF1 } });
}

// Third-octave band levels of a Hann-windowed stretch, relative to its total.
std::vector<double> bandLevels (const std::vector<float>& samples, size_t begin, size_t end)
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

std::vector<double> fingerprintOf (const std::vector<float>& samples)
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

    for (const auto& part : { bandLevels (samples, 0, quarter), bandLevels (samples, quarter, second) })
        values.insert (values.end(), part.begin(), part.end());

    return values;
}

double distanceDb (const std::vector<double>& a, const std::vector<double>& b)
{
    double sum = 0.0;

    for (size_t i = 0; i < a.size(); ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);

    return std::sqrt (sum / static_cast<double> (a.size()));
}

// Every preset played once, for all the tests below.
const std::vector<Measured>& library()
{
    static const auto measured = []
    {
        std::vector<Measured> all;

        for (size_t row = 0; row < factoryPresets.size(); ++row)
        {
            const auto samples = playF1 (static_cast<int> (row));
            float peak = 0.0f;

            for (auto s : samples)
                peak = std::max (peak, std::isfinite (s) ? std::abs (s) : 1.0e9f);

            all.push_back ({ factoryPresets[row].name, AudioMeasures::rmsDb (samples, sampleRate, 0.0, 1.0), peak, fingerprintOf (samples) });
        }

        return all;
    }();

    return measured;
}
} // namespace

TEST (FactoryLibrary, AHundredNamedPresetsInCategoriesOfEightOrMore)
{
    const char* originals[] { "Brumora 808", "Clean 808", "Hard 808", "Dark 808", "Trap 808", "Powerful 808", "Deep 808",
                              "Rap 808", "Drill 808", "BomBap 808", "Horror 808", "Bright 808", "Kovex 808", "Dirty 808",
                              "Short 808", "Old 808", "Pop 808", "Lo-Fi 808", "Rage 808", "No mercy 808" };

    ASSERT_GE (factoryPresets.size(), 100u);

    for (size_t row = 0; row < originalPresets; ++row)
        EXPECT_STREQ (factoryPresets[row].name, originals[row]) << "the original presets stay first, in their order";

    std::set<std::string> names;

    for (const auto& preset : factoryPresets)
    {
        const std::string name (preset.name);
        EXPECT_FALSE (name.empty());
        EXPECT_LE (name.size(), 20u) << name;
        EXPECT_EQ (name.find_first_not_of (" "), 0u) << name;
        EXPECT_NE (name.back(), ' ') << name;
        EXPECT_TRUE (names.insert (name).second) << name << " is used twice";
    }

    EXPECT_GE (factoryCategories.size(), 6u);
    EXPECT_LE (factoryCategories.size(), 9u);

    for (const auto* category : factoryCategories)
    {
        const auto count = std::count_if (factoryPresets.begin(), factoryPresets.end(), [category] (const FactoryPreset& preset)
                                          {
                                              return std::string (preset.category) == category;
                                          });
        EXPECT_GE (count, 8) << category;
        std::cout << category << ": " << count << " presets\n";
    }
}

TEST (FactoryLibrary, NewPresetsPlayF1AtAnEvenLevelUnderTheCeiling)
{
    const auto& presets = library();
    double quietest = 0.0, loudest = -100.0;

    for (size_t row = 0; row < presets.size(); ++row)
    {
        const auto& preset = presets[row];
        SCOPED_TRACE (preset.name);
        EXPECT_LE (preset.peak, outputCeiling);

        if (row < originalPresets)
            continue;

        EXPECT_NEAR (preset.rmsDb, -7.0, 2.0) << "RMS of F1 over its first second";
        quietest = std::min (quietest, preset.rmsDb);
        loudest = std::max (loudest, preset.rmsDb);
    }

    std::cout << "new presets play F1 at " << quietest << " to " << loudest << " dB RMS over the first second\n";
}

TEST (FactoryLibrary, EveryNewPresetStandsApartFromEveryOther)
{
    const auto& presets = library();

    struct Pair
    {
        double distance;
        size_t a, b;
    };

    std::vector<Pair> pairs;

    for (size_t a = 0; a < presets.size(); ++a)
        for (size_t b = a + 1; b < presets.size(); ++b)
            pairs.push_back ({ distanceDb (presets[a].fingerprint, presets[b].fingerprint), a, b });

    std::sort (pairs.begin(), pairs.end(), [] (const Pair& x, const Pair& y)
               {
                   return x.distance < y.distance;
               });

    for (const auto& pair : pairs)
        EXPECT_TRUE (pair.b < originalPresets || pair.distance >= minimumDistanceDb)
            << presets[pair.a].name << " / " << presets[pair.b].name << " are " << pair.distance << " dB apart";

    std::cout << "closest pairs (dB):\n";

    for (size_t i = 0; i < std::min<size_t> (5, pairs.size()); ++i)
        std::cout << "  " << pairs[i].distance << "  " << presets[pairs[i].a].name << " / " << presets[pairs[i].b].name << "\n";

    const auto closestNew = std::find_if (pairs.begin(), pairs.end(), [] (const Pair& pair)
                                          {
                                              return pair.b >= originalPresets;
                                          });

    if (closestNew != pairs.end())
        std::cout << "closest pair with a new preset: " << closestNew->distance << " dB, " << presets[closestNew->a].name << " / " << presets[closestNew->b].name << "\n";
}
