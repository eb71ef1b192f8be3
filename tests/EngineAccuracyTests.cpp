/*
 * Renders the same notes through EngineDriver<VoiceEngine> and EngineDriver<ReferenceVoiceEngine>
 * after setting both to identical parameters, then requires their float outputs to match bit for
 * bit. The first test sweeps a table of parameter settings, sample rates, block sizes and note
 * starts. The second changes parameters between short renders of one continuing note. The third
 * checks that NoiseSource's bulk fill and single draws produce exactly the sequence juce::Random
 * gives for the same seed.
 */
#include "processor/NoiseSource.h"
#include "reference/EngineDriver.h"
#include "reference/ReferenceVoiceEngine.h"

#include <gtest/gtest.h>

#include <cstring>

// The plug-in's block engine against the straightforward per-sample engine,
// with both noise generators seeded alike: the block engine reorganises the
// work, not the arithmetic, so every sample is the same to the last bit.
namespace
{
// One row of the sweep; unless a row overrides them, it runs at 48 kHz in blocks of 512 with one
// note, 36, starting at sample 0.
struct AccuracyCase
{
    const char* name;
    // Applied in listed order to both drivers before rendering.
    std::vector<std::pair<const char*, float>> params;
    double sampleRate = 48000.0;
    int blockSize = 512;
    // Each entry is {sample position, note number}, the same order the other test file builds
    // NoteStart in.
    std::vector<NoteStart> notes = { { 0, 36 } };
};

// Most rows set "punch", "dark" and "boost" to zero next to the stage they name, so that stage is
// exercised without them. In "retrigger mid-block", starts at 5000 and 5100 both fall inside the
// block covering 4608..5119, and 9999 falls inside the block covering 9728..10239.
const std::vector<AccuracyCase> accuracyCases = {
    { "defaults", {} },
    { "grit alone", { { "grit", 1.0f }, { "punch", 0.0f }, { "dark", 0.0f }, { "boost", 0.0f } } },
    { "punch alone", { { "punch", 1.0f }, { "dark", 0.0f }, { "boost", 0.0f } } },
    { "dark alone", { { "dark", 1.0f }, { "punch", 0.0f }, { "boost", 0.0f } } },
    { "crush alone", { { "crush", 1.0f }, { "punch", 0.0f }, { "dark", 0.0f }, { "boost", 0.0f } } },
    { "boost alone", { { "boost", 4.0f }, { "punch", 0.0f }, { "dark", 0.0f } } },
    { "harmonics alone", { { "harm", 1.0f }, { "punch", 0.0f }, { "dark", 0.0f }, { "boost", 0.0f } } },
    { "sub at most", { { "sub", 4.0f }, { "punch", 0.0f }, { "dark", 0.0f }, { "boost", 0.0f } } },
    { "every stage on",
      { { "grit", 0.6f }, { "punch", 0.5f }, { "dark", 0.7f }, { "crush", 0.5f }, { "boost", 1.5f }, { "harm", 0.5f }, { "spdOn", 1.0f }, { "speed", 0.8f } } },
    { "linear pitch drop", { { "pamt", 1.0f }, { "pspd", 0.5f }, { "pcurv", 0.0f } } },
    { "exponential pitch drop", { { "pamt", 0.8f }, { "pspd", 0.3f }, { "pcurv", 1.0f }, { "glide", 0.5f } } },
    { "speed on", { { "spdOn", 1.0f }, { "speed", 1.7f } } },
    { "sustain above one", { { "sust", 3.0f }, { "decay", 0.1f }, { "rel", 2.0f }, { "gain", 2.0f } } },
    { "retrigger mid-block", { { "dark", 0.5f }, { "crush", 0.3f } }, 48000.0, 512, { { 0, 36 }, { 5000, 41 }, { 5100, 29 }, { 9999, 48 } } },
    { "44.1 kHz, blocks of 1", { { "grit", 0.3f }, { "crush", 0.4f } }, 44100.0, 1 },
    { "48 kHz, blocks of 64", { { "dark", 1.0f }, { "harm", 0.3f } }, 48000.0, 64 },
    { "96 kHz, blocks of 333", { { "boost", 2.0f }, { "grit", 0.5f }, { "crush", 0.2f } }, 96000.0, 333, { { 0, 36 }, { 30000, 38 } } },
    { "96 kHz, blocks of 512", { { "pcurv", 1.0f }, { "sub", 2.0f } }, 96000.0, 512 },
};
} // namespace

TEST (EngineAccuracy, BlockEngineFollowsThePerSampleEngine)
{
    for (const auto& c : accuracyCases)
    {
        SCOPED_TRACE (c.name);
        // Both drivers are built fresh for each case, so no state carries over from the previous
        // row.
        EngineDriver<VoiceEngine> plugin (c.sampleRate, c.blockSize);
        EngineDriver<ReferenceVoiceEngine> reference (c.sampleRate, c.blockSize);

        for (const auto& [id, value] : c.params)
        {
            plugin.set (id, value);
            reference.set (id, value);
        }

        // Renders 0.6 s: 28800 samples at 48 kHz, 26460 at 44.1 kHz, 57600 at 96 kHz.
        const auto numSamples = static_cast<int> (c.sampleRate * 0.6);
        const auto actual = plugin.render (numSamples, c.notes);
        const auto expected = reference.render (numSamples, c.notes);

        float worst = 0.0f, peak = 0.0f;
        size_t mismatches = 0, firstMismatch = 0, nonFinite = 0;

        // Indexes expected by actual's size, so both renders must return the same number of
        // samples.
        for (size_t i = 0; i < actual.size(); ++i)
        {
            // Only the plug-in output is checked for NaN or infinity.
            if (! std::isfinite (actual[i]))
                ++nonFinite;

            // memcmp compares bit patterns, so 0.0 against -0.0 counts as a mismatch, unlike ==.
            if (std::memcmp (&actual[i], &expected[i], sizeof (float)) != 0)
            {
                // The post-increment test is true only on the first mismatch, so firstMismatch is
                // written once.
                firstMismatch = mismatches++ == 0 ? i : firstMismatch;
                worst = juce::jmax (worst, std::abs (actual[i] - expected[i]));
            }

            peak = juce::jmax (peak, std::abs (actual[i]));
        }

        EXPECT_EQ (nonFinite, 0u);
        EXPECT_EQ (mismatches, 0u) << "first at sample " << firstMismatch << ", largest difference " << worst;
        // Output must stay below full scale.
        EXPECT_LE (peak, 0.97f);
        // Stops a case from passing only because both engines are silent.
        EXPECT_GT (peak, 0.01f) << "the case must sound";
    }
}

// Parameters moved between blocks, as host automation moves them, take effect
// alike: the shelf the block engine redesigns only when "dark" moves, the
// stages that switch on and off, the gain and the fade.
TEST (EngineAccuracy, AutomationBetweenBlocksFollowsThePerSampleEngine)
{
    // Parameters are set between render calls, so each change lands on a render boundary, as host
    // automation does.
    EngineDriver<VoiceEngine> plugin (48000.0, 200);
    EngineDriver<ReferenceVoiceEngine> reference (48000.0, 200);
    std::vector<NoteStart> notes { { 0, 36 } };

    // The first two moves both set "dark" to 0.7, so the second changes only "crush" and exercises
    // the path where the shelf is kept.
    const std::vector<std::vector<std::pair<const char*, float>>> moves {
        { { "dark", 0.7f } },
        { { "dark", 0.7f }, { "crush", 0.4f } },
        { { "dark", 0.0f }, { "gain", 2.0f } },
        { { "dark", 1.0f }, { "crush", 0.0f }, { "grit", 0.5f } },
        { { "dark", 0.1f }, { "fade", 0.9f }, { "boost", 0.0f } },
    };

    for (const auto& move : moves)
    {
        for (const auto& [id, value] : move)
        {
            plugin.set (id, value);
            reference.set (id, value);
        }

        const auto actual = plugin.render (1000, notes);
        const auto expected = reference.render (1000, notes);
        // Only the first render starts note 36; later renders start nothing and carry on the same
        // voice.
        notes.clear();
        // The message names the first parameter of the failing move.
        EXPECT_EQ (std::memcmp (actual.data(), expected.data(), sizeof (float) * actual.size()), 0) << move.front().first;
    }
}

// The engine's noise runs (four interleaved streams) give the framework
// generator's sequence, for runs that end anywhere in a group of four, and the
// generator carries on from where the run ended.
TEST (EngineAccuracy, NoiseRunsFollowTheFrameworkGenerator)
{
    // Besides an ordinary seed, -1 and the largest int64 test how sign and top bits are handled.
    for (const juce::int64 seed : { juce::int64 (808), juce::int64 (-1), juce::int64 (0x7fffffffffffffff) })
    {
        // The counts cover empty runs, every remainder modulo four (1, 3, 4, 5, 7, 8, 9) and
        // longer runs: 255 is 63 groups plus 3, and 512 is 128 whole groups.
        for (const int count : { 0, 1, 3, 4, 5, 7, 8, 9, 255, 512 })
        {
            SCOPED_TRACE (juce::String (seed) + ", " + juce::String (count));
            NoiseSource noise;
            juce::Random framework;
            noise.setSeed (seed);
            framework.setSeed (seed);

            std::vector<float> drawn (static_cast<size_t> (count));
            noise.fill (drawn.data(), count);

            // Exact float equality, value by value against successive framework draws.
            for (const auto value : drawn)
                EXPECT_EQ (value, framework.nextFloat());

            // One further draw must match as well, which proves the run advanced the generator by
            // exactly count steps.
            EXPECT_EQ (noise.nextFloat(), framework.nextFloat());
        }
    }
}
