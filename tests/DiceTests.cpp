#include "FactoryLibrary.h"
#include "presets/SoundDice.h"
#include "processor/ParameterTable.h"
#include "processor/PlainValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <set>
#include <string>

// The dice as a producer uses it: every roll, played on F1, must be an 808
// worth keeping, and the rolls must vary as much as the factory bank does.
namespace
{
using FactoryLibrary::fingerprintSeconds;
using FactoryLibrary::noteF1;
using FactoryLibrary::sampleRate;
constexpr double f1Hz = 43.6535; // the pitch F1 settles on
constexpr float outputCeiling = 0.97f;
constexpr int rolls = 1000;
constexpr size_t fingerprinted = 200; // rolls compared with the factory bank

float plain (ProcessorHarness& harness, const char* id)
{
    return PlainValue::of (harness.parameter (id));
}

// The pitch drop is over once the pitch is within 10 cents of the note, the
// glide has ramped in and the onset kick (20 ms) has passed.
double dropOverAt (ProcessorHarness& harness)
{
    const auto amount = plain (harness, "pamt");
    const auto speed = std::max (0.001f, plain (harness, "pspd"));
    const auto exponential = plain (harness, "pcurv") >= 0.5f;
    const auto glide = plain (harness, "glide");
    const auto within = std::pow (2.0, 10.0 / 1200.0) - 1.0;
    const auto drop = exponential ? speed * std::max (0.0, std::log (amount / within)) : speed;
    return std::max ({ drop, 0.2 * glide + 0.01, 0.02 });
}

// The fundamental of a window from its autocorrelation (computed through an
// FFT, so a thousand rolls take moments): the shortest lag between 20 and
// 200 Hz that repeats the wave nearly as well as the best one. Its clarity is
// how well it repeats, 1 for a steady periodic wave and near 0 for noise.
struct Periodicity
{
    double hz = 0.0, clarity = 0.0;
};

Periodicity periodicity (const std::vector<float>& samples, double fromSeconds, double toSeconds)
{
    constexpr int order = 15;
    constexpr size_t size = size_t { 1 } << order;
    const auto begin = static_cast<size_t> (fromSeconds * sampleRate);
    const auto length = std::min (samples.size(), static_cast<size_t> (toSeconds * sampleRate)) - begin;
    std::vector<float> data (2 * size, 0.0f);
    double mean = 0.0;

    for (size_t i = 0; i < length; ++i)
        mean += samples[begin + i];

    mean /= static_cast<double> (length);

    for (size_t i = 0; i < length; ++i)
        data[i] = samples[begin + i] - static_cast<float> (mean);

    juce::dsp::FFT fft (order);
    fft.performRealOnlyForwardTransform (data.data());

    for (size_t bin = 0; bin <= size / 2; ++bin)
    {
        data[2 * bin] = data[2 * bin] * data[2 * bin] + data[2 * bin + 1] * data[2 * bin + 1];
        data[2 * bin + 1] = 0.0f;
    }

    fft.performRealOnlyInverseTransform (data.data());

    const auto minLag = static_cast<size_t> (sampleRate / 200.0);
    const auto maxLag = std::min (static_cast<size_t> (sampleRate / 20.0), length / 2);

    if (data[0] <= 0.0f || maxLag <= minLag + 2)
        return {};

    std::vector<double> r (maxLag + 2);

    for (size_t lag = 0; lag < r.size(); ++lag)
        r[lag] = (data[lag] / static_cast<double> (length - lag)) / (data[0] / static_cast<double> (length));

    double best = 0.0;

    for (auto lag = minLag; lag <= maxLag; ++lag)
        best = std::max (best, r[lag]);

    for (auto lag = minLag; lag <= maxLag; ++lag)
    {
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
        {
            const auto curve = r[lag - 1] - 2.0 * r[lag] + r[lag + 1];
            const auto shift = curve < 0.0 ? 0.5 * (r[lag - 1] - r[lag + 1]) / curve : 0.0;
            return { sampleRate / (static_cast<double> (lag) + shift), r[lag] };
        }
    }

    return {};
}

struct Played
{
    double rmsDb = 0.0, dropOver = 0.0, levelAtDropDb = 0.0;
    float peak = 0.0f;
    Periodicity settled;
    std::vector<double> fingerprint;
};

// One note of F1 from a fresh processor, long enough for the loudness (the
// first second), the fingerprint and the settled pitch after the drop.
template <typename SetUp>
Played play (SetUp&& setUp, bool withFingerprint)
{
    ProcessorHarness harness (sampleRate, 512, 2);
    harness.processor.seedRandomGenerators (808);
    setUp (harness.processor);

    Played played;
    played.dropOver = dropOverAt (harness);
    const auto seconds = std::max ({ 1.0, played.dropOver + 0.25, withFingerprint ? fingerprintSeconds : 0.0 });
    const auto samples = harness.render (static_cast<int> (seconds * sampleRate), { { 0, true, noteF1 } });

    played.peak = AudioMeasures::peak (samples);
    played.rmsDb = AudioMeasures::rmsDb (samples, sampleRate, 0.0, 1.0);

    // The level where the drop ends, against the note's loudest 20 ms.
    constexpr double frame = 0.02;
    auto loudestDb = -200.0;

    for (double t = 0.0; t + frame <= seconds; t += frame)
        loudestDb = std::max (loudestDb, AudioMeasures::rmsDb (samples, sampleRate, t, t + frame));

    played.levelAtDropDb = AudioMeasures::rmsDb (samples, sampleRate, played.dropOver, played.dropOver + frame) - loudestDb;
    played.settled = periodicity (samples, played.dropOver + 0.02, played.dropOver + 0.22);

    if (withFingerprint)
        played.fingerprint = SoundFingerprint::of ({ samples.begin(), samples.begin() + static_cast<std::ptrdiff_t> (fingerprintSeconds * sampleRate) }, sampleRate);

    return played;
}

// The mean distance between the fingerprints of any two sounds.
template <typename Sound>
double meanPairwiseDistance (const std::vector<Sound>& sounds, size_t count)
{
    double sum = 0.0;
    int pairs = 0;

    for (size_t a = 0; a < count; ++a)
        for (size_t b = a + 1; b < count; ++b, ++pairs)
            sum += SoundFingerprint::distanceDb (sounds[a].fingerprint, sounds[b].fingerprint);

    return sum / pairs;
}
} // namespace

// A thousand rolls, each played on F1 through the engine, against what makes
// an 808 usable; the loudness bounds are the factory bank's, measured alike.
TEST (SoundDice, AThousandRollsAllPlayAsUsable808s)
{
    const auto& bank = FactoryLibrary::measured();
    const auto [quietest, loudest] = std::minmax_element (bank.begin(), bank.end(), [] (const FactoryLibrary::Measured& a, const FactoryLibrary::Measured& b)
                                                          {
                                                              return a.rmsDb < b.rmsDb;
                                                          });

    SoundDice dice (2026);
    std::vector<Played> rolled;
    std::map<std::string, int> characters;
    double worstCents = 0.0, lowestClarity = 1.0, latestDrop = 0.0, quietestAtDrop = 0.0;

    for (int i = 0; i < rolls; ++i)
    {
        const auto sound = dice.roll();
        ++characters[sound.category];
        rolled.push_back (play ([&sound] (BrumoraAudioProcessor& p)
                                {
                                    SoundDice::apply (p, sound);
                                },
                                static_cast<size_t> (i) < fingerprinted));
        const auto& roll = rolled.back();
        const auto cents = roll.settled.hz > 0.0 ? 1200.0 * std::log2 (roll.settled.hz / f1Hz) : 1.0e9;

        struct Check
        {
            const char* what;
            bool met;
        };

        const Check checks[] {
            { "not silent: RMS of the first second above -30 dB", roll.rmsDb > -30.0 },
            { "loud as the factory bank: not below its quietest", roll.rmsDb >= quietest->rmsDb },
            { "loud as the factory bank: not above its loudest", roll.rmsDb <= loudest->rmsDb },
            { "no clipping beyond the output ceiling", roll.peak <= outputCeiling },
            { "not only noise: the settled note repeats clearly", roll.settled.clarity >= 0.5 },
            { "the pitch settles within 50 cents of F1", std::abs (cents) <= 50.0 },
            { "the drop is over while the note sounds (within 20 dB of its loudest)", roll.levelAtDropDb >= -20.0 },
        };

        for (const auto& check : checks)
            EXPECT_TRUE (check.met) << "roll " << i << " (" << sound.category << "): " << check.what << "; RMS " << roll.rmsDb
                                    << " dB, peak " << roll.peak << ", " << roll.settled.hz << " Hz at clarity " << roll.settled.clarity
                                    << " after " << roll.dropOver << " s, " << roll.levelAtDropDb << " dB from the loudest there";

        worstCents = std::max (worstCents, std::abs (cents));
        lowestClarity = std::min (lowestClarity, roll.settled.clarity);
        latestDrop = std::max (latestDrop, roll.dropOver);
        quietestAtDrop = std::min (quietestAtDrop, roll.levelAtDropDb);
    }

    const auto [rollQuietest, rollLoudest] = std::minmax_element (rolled.begin(), rolled.end(), [] (const Played& a, const Played& b)
                                                                  {
                                                                      return a.rmsDb < b.rmsDb;
                                                                  });
    std::cout << "factory bank: " << quietest->rmsDb << " to " << loudest->rmsDb << " dB RMS; rolls: " << rollQuietest->rmsDb
              << " to " << rollLoudest->rmsDb << " dB\n"
              << "rolls settle within " << worstCents << " cents, clarity at least " << lowestClarity << ", drops over by "
              << latestDrop << " s, at most " << -quietestAtDrop << " dB below the note's loudest\n";

    EXPECT_EQ (characters.size(), factoryCategories.size()) << "every character comes up";

    for (const auto& [name, count] : characters)
    {
        EXPECT_NE (findFactoryCategory (name.c_str()), -1) << name;
        std::cout << "  " << name << ": " << count << " rolls\n";
    }

    // The spread, in what a producer hears at an even level: the mean distance
    // between the fingerprints (level envelope and spectrum, loudness aside)
    // of any two rolls, against the same for any two factory presets. A dice
    // that only varied one sound a little would fall well short.
    const auto rollSpread = meanPairwiseDistance (rolled, fingerprinted);
    const auto bankSpread = meanPairwiseDistance (bank, bank.size());
    std::cout << "mean fingerprint distance: " << rollSpread << " dB between rolls, " << bankSpread << " dB between factory presets\n";
    EXPECT_GE (rollSpread, bankSpread);
}

// What the window's button does with a roll: every sound parameter set, each
// inside its own gesture so the host records the change; Speed Active off;
// the playing settings as the producer left them; the sound named "Rolled"
// and no longer marked as changed; and one undo step that takes it all back.
TEST (SoundDice, ARollSetsTheWholeSoundAndKeepsThePlayingSettings)
{
    struct GestureCounter : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { begun.insert (index); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ended.insert (index); }

        std::set<int> begun, ended;
    };

    ProcessorHarness harness;
    const std::pair<const char*, float> playing[] { { "slide", 0.4f }, { "bend", 7.0f }, { "vel", 0.5f }, { "tune", -5.0f }, { "fine", 12.0f } };

    for (const auto& [id, value] : playing)
        harness.set (id, value);

    harness.set ("spdOn", 1.0f);
    harness.set ("speed", 1.5f);

    std::vector<float> soundBefore;

    for (auto* parameter : harness.processor.getParameters())
        soundBefore.push_back (parameter->getValue());

    GestureCounter gestures;
    harness.processor.addListener (&gestures);
    const auto sound = SoundDice (5).roll();
    SoundDice::apply (harness.processor, sound);
    harness.processor.removeListener (&gestures);

    const std::pair<const char*, float> expected[] {
        { "sub", sound.sub }, { "boost", sound.boost }, { "gain", sound.gain }, { "speed", 1.0f }, { "spdOn", 0.0f }, { "pamt", sound.pitchAmount }, { "pspd", sound.pitchSpeed }, { "pcurv", sound.pitchCurve }, { "stype", sound.saturationType }, { "attack", sound.attack }, { "decay", sound.decay }, { "sust", sound.sustain }, { "rel", sound.release }, { "fade", sound.fade }, { "punch", sound.punch }, { "dark", sound.dark }, { "harm", sound.harmonics }, { "glide", sound.glide }, { "crush", sound.crush }, { "grit", sound.grit }
    };

    for (const auto& [id, value] : expected)
        EXPECT_NEAR (plain (harness, id), value, 1.0e-4f) << id;

    for (const auto& [id, value] : playing)
        EXPECT_NEAR (plain (harness, id), value, 1.0e-4f) << id << " is a playing setting";

    std::set<int> soundParameters;

    for (size_t i = 0; i < ParameterTable::entries.size(); ++i)
        if (ParameterTable::isSound (ParameterTable::entries[i]))
            soundParameters.insert (static_cast<int> (i));

    EXPECT_EQ (soundParameters.size(), std::size (expected));
    EXPECT_EQ (gestures.begun, soundParameters);
    EXPECT_EQ (gestures.ended, soundParameters);
    EXPECT_EQ (harness.processor.getCurrentPresetName(), juce::String ("Rolled"));
    EXPECT_FALSE (harness.processor.soundDiffersFromNamedPreset());

    ASSERT_TRUE (harness.processor.undoSoundStep());
    EXPECT_FALSE (harness.processor.canUndoSoundStep()) << "the whole roll is one step";

    for (int i = 0; i < harness.processor.getParameters().size(); ++i)
        EXPECT_EQ (harness.processor.getParameters()[i]->getValue(), soundBefore[static_cast<size_t> (i)]) << ParameterTable::entries[static_cast<size_t> (i)].id;

    EXPECT_EQ (harness.processor.getCurrentPresetName(), juce::String());
}

// A seed repeats its rolls, so a test can replay them; the window's dice,
// seeded from the system, rolls differently each session.
TEST (SoundDice, ASeedRepeatsItsRollsAndEachRollDiffers)
{
    SoundDice first (808), again (808), other (809);
    const auto values = [] (const FactoryPreset& p)
    {
        return std::vector<float> { p.sub, p.boost, p.gain, p.speed, p.pitchAmount, p.pitchSpeed, p.pitchCurve, p.saturationType, p.attack,
                                    p.decay, p.sustain, p.release, p.fade, p.punch, p.harmonics, p.dark, p.crush, p.glide, p.grit };
    };

    for (int i = 0; i < 10; ++i)
    {
        const auto a = values (first.roll()), b = values (again.roll()), c = values (other.roll());
        EXPECT_EQ (a, b) << "roll " << i;
        EXPECT_NE (a, c) << "roll " << i;
    }

    EXPECT_NE (values (SoundDice().roll()), values (SoundDice().roll()));
}
