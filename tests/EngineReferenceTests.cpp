/*
 * Reads thirteen scenarios from manifest.json in the test data's "engine" folder, each giving a
 * sample rate, block size, length, parameters, note events and a raw float file of expected
 * output. expectEveryScenario parses each one, calls a supplied renderer and counts samples whose
 * bits differ. One test renders through EngineDriver<ReferenceVoiceEngine>, fed only note starts.
 * The other renders through ProcessorHarness with the full event list, once for each VoiceMath
 * kernel that can be selected on this machine.
 */
#include "ProcessorHarness.h"
#include "processor/math/VoiceMath.h"
#include "reference/EngineDriver.h"
#include "reference/ReferenceVoiceEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

// Scenarios rendered by an independent model of the voice; the plug-in and the
// straightforward per-sample engine kept with the tests reproduce them sample
// for sample.
namespace
{
juce::File referenceDir()
{
    // The base directory comes from the BRUMORA_TEST_DATA_DIR compile definition.
    return juce::File (BRUMORA_TEST_DATA_DIR).getChildFile ("engine");
}

// The bytes are copied in as native floats; trailing bytes short of a whole float are dropped, so
// 10 bytes give 2 samples. A short file is then caught by the size assertion.
std::vector<float> readFloats (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    std::vector<float> samples (data.getSize() / sizeof (float));
    std::memcpy (samples.data(), data.getData(), samples.size() * sizeof (float));
    return samples;
}

struct Scenario
{
    double sampleRate;
    int blockSize;
    int numSamples;
    std::vector<std::pair<juce::String, float>> params;
    std::vector<NoteEvent> events;
    std::vector<float> expected;
};

using Renderer = std::function<std::vector<float> (const Scenario&)>;

// ASSERT_* failures return from this function, which ends every remaining scenario, not just the
// current one.
void expectEveryScenario (const Renderer& render)
{
    const auto manifest = juce::JSON::parse (referenceDir().getChildFile ("manifest.json"));
    auto* scenarios = manifest["scenarios"].getDynamicObject();
    ASSERT_NE (scenarios, nullptr);
    // The count must be exactly 13, so a scenario dropped from or added to the manifest fails
    // here.
    ASSERT_EQ (scenarios->getProperties().size(), 13);

    for (const auto& entry : scenarios->getProperties())
    {
        SCOPED_TRACE (entry.name.toString());
        const auto& s = entry.value;

        Scenario scenario { static_cast<double> (s["sampleRate"]), static_cast<int> (s["blockSize"]), static_cast<int> (s["numSamples"]), {}, {}, {} };

        for (const auto& p : s["params"].getDynamicObject()->getProperties())
            scenario.params.emplace_back (p.name.toString(), static_cast<float> (static_cast<double> (p.value)));

        for (const auto& e : *s["events"].getArray())
            scenario.events.push_back ({ static_cast<int> (e[0]), e[1].toString() == "on", static_cast<int> (e[2]), static_cast<int> (e[3]) });

        scenario.expected = readFloats (referenceDir().getChildFile (s["file"].toString()));
        ASSERT_EQ (scenario.expected.size(), static_cast<size_t> (scenario.numSamples));

        const auto actual = render (scenario);
        ASSERT_EQ (actual.size(), scenario.expected.size());

        // first starts at size() to mean "none found", and jmin keeps the earliest index.
        size_t mismatches = 0, first = actual.size();
        float worst = 0.0f;

        for (size_t i = 0; i < actual.size(); ++i)
        {
            const auto expected = scenario.expected[i];
            if (std::memcmp (&expected, &actual[i], sizeof (float)) != 0)
            {
                first = juce::jmin (first, i);
                ++mismatches;
                worst = juce::jmax (worst, std::abs (expected - actual[i]));
            }
        }

        EXPECT_EQ (mismatches, 0u) << "first differing sample " << first << ", largest difference " << worst;
    }
}
} // namespace

TEST (EngineReference, PerSampleEngineMatchesEveryScenarioBitForBit)
{
    expectEveryScenario ([] (const Scenario& s)
                         {
                             EngineDriver<ReferenceVoiceEngine> driver (s.sampleRate, s.blockSize);

                             for (const auto& [id, value] : s.params)
                                 driver.set (id, value);

                             std::vector<NoteStart> notes;

                             // The per-sample driver takes only note starts, so note-offs and
                             // note-ons with velocity 0 are left out.
                             for (const auto& e : s.events)
                                 if (e.on && e.velocity > 0)
                                     notes.push_back ({ e.position, e.note });

                             return driver.render (s.numSamples, notes);
                         });
}

// With each math kernel this processor runs, forced one by one.
TEST (EngineReference, PluginMatchesEveryScenarioBitForBitWithEveryKernel)
{
    for (const auto kernel : { VoiceMath::Kernel::perValue, VoiceMath::Kernel::avx2, VoiceMath::Kernel::avx512 })
    {
        // use returns false for a kernel this machine cannot run, and that kernel is skipped.
        if (! VoiceMath::use (kernel))
            continue;

        SCOPED_TRACE ("kernel " + std::to_string (static_cast<int> (kernel)));
        expectEveryScenario ([] (const Scenario& s)
                             {
                                 ProcessorHarness harness (s.sampleRate, s.blockSize);

                                 for (const auto& [id, value] : s.params)
                                     harness.set (id, value);

                                 return harness.render (s.numSamples, s.events);
                             });
    }

    // Restores the fastest kernel so later tests do not run on the last forced one.
    VoiceMath::use (VoiceMath::fastest());
}
