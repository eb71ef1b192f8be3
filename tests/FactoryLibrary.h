#pragma once

#include "AudioMeasures.h"
#include "ProcessorHarness.h"
#include "SoundFingerprint.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetParameters.h"

#include <string>
#include <vector>

// The factory library as a producer hears it stepping through: every preset
// played once on F1 from a fresh processor, its level and fingerprint. The
// library tests and the dice's bounds read the same measurement.
namespace FactoryLibrary
{
constexpr double sampleRate = 48000.0;
constexpr int noteF1 = 41; // F1 as the renderer names notes (C3 = MIDI 60)

// The sounds are fingerprinted over their first 1.5 s.
constexpr double fingerprintSeconds = 1.5;

struct Measured
{
    std::string name;
    double rmsDb; // over the first second
    float peak;
    std::vector<double> fingerprint;
};

// Every preset played once, measured the first time it is asked for.
inline const std::vector<Measured>& measured()
{
    static const auto all = []
    {
        std::vector<Measured> presets;

        for (size_t row = 0; row < factoryPresets.size(); ++row)
        {
            ProcessorHarness harness (sampleRate, 512, 2);
            harness.processor.seedRandomGenerators (808);
            PresetParameters::applyFactoryPreset (harness.processor, static_cast<int> (row));
            const auto samples = harness.render (static_cast<int> (fingerprintSeconds * sampleRate), { { 0, true, noteF1 } });
            presets.push_back ({ factoryPresets[row].name, AudioMeasures::rmsDb (samples, sampleRate, 0.0, 1.0),
                                 AudioMeasures::peak (samples), SoundFingerprint::of (samples, sampleRate) });
        }

        return presets;
    }();

    return all;
}
} // namespace FactoryLibrary
