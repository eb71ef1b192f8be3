#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cstring>

// Scenarios rendered by an independent model of the voice; the engine must
// reproduce them sample for sample.
namespace
{
juce::File referenceDir()
{
    return juce::File (BRUMORA_TEST_DATA_DIR).getChildFile ("engine");
}

// The reference was rendered with the GNU C library's single-precision sin,
// tanh and exp. Other C libraries (MinGW's, under Wine) round some results the
// other way in the last bit, which the recursive filters carry on: there the
// renders must agree to within -70 dB instead of bit for bit.
#if defined(__GLIBC__)
constexpr float allowedDifference = 0.0f;
#else
constexpr float allowedDifference = 5.0e-4f;
#endif

std::vector<float> readFloats (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    std::vector<float> samples (data.getSize() / sizeof (float));
    std::memcpy (samples.data(), data.getData(), samples.size() * sizeof (float));
    return samples;
}
} // namespace

TEST (EngineReference, MatchesEveryScenarioBitForBit)
{
    const auto manifest = juce::JSON::parse (referenceDir().getChildFile ("manifest.json"));
    auto* scenarios = manifest["scenarios"].getDynamicObject();
    ASSERT_NE (scenarios, nullptr);
    ASSERT_EQ (scenarios->getProperties().size(), 8);

    for (const auto& scenario : scenarios->getProperties())
    {
        SCOPED_TRACE (scenario.name.toString());
        const auto& s = scenario.value;

        ProcessorHarness harness (static_cast<double> (s["sampleRate"]), static_cast<int> (s["blockSize"]));

        for (const auto& p : s["params"].getDynamicObject()->getProperties())
            harness.set (p.name.toString(), static_cast<float> (static_cast<double> (p.value)));

        std::vector<NoteEvent> events;

        for (const auto& e : *s["events"].getArray())
            events.push_back ({ static_cast<int> (e[0]), e[1].toString() == "on", static_cast<int> (e[2]), static_cast<int> (e[3]) });

        const auto expected = readFloats (referenceDir().getChildFile (s["file"].toString()));
        const auto numSamples = static_cast<int> (s["numSamples"]);
        ASSERT_EQ (expected.size(), static_cast<size_t> (numSamples));

        const auto actual = harness.render (numSamples, events);
        ASSERT_EQ (actual.size(), expected.size());

        size_t mismatches = 0, first = expected.size();
        float worst = 0.0f;

        for (size_t i = 0; i < expected.size(); ++i)
        {
            const auto differs = allowedDifference == 0.0f ? std::memcmp (&expected[i], &actual[i], sizeof (float)) != 0
                                                           : ! (std::abs (expected[i] - actual[i]) <= allowedDifference);

            if (differs)
            {
                first = juce::jmin (first, i);
                ++mismatches;
                worst = juce::jmax (worst, std::abs (expected[i] - actual[i]));
            }
        }

        EXPECT_EQ (mismatches, 0u) << "first differing sample " << first << ", largest difference " << worst;
    }
}
