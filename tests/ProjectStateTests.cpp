#include "ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock blockFor (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xmlText), block);
    return block;
}

void restore (BrumoraAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}
} // namespace

TEST (ProjectState, WritesEveryParameterInOrder)
{
    BrumoraAudioProcessor processor;
    *processor.subParam = 2.5f;
    *processor.speedActiveParam = true;
    *processor.saturationTypeParam = 2;

    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    ASSERT_NE (xml, nullptr);

    EXPECT_TRUE (xml->hasTagName ("BrumoraState"));
    const juce::StringArray expectedOrder { "sub", "boost", "gain", "pamt", "pspd", "spdOn", "pcurv", "stype", "attack", "decay",
                                            "sustain", "release", "fade", "speed", "punch", "harm", "dark", "crush", "glide", "grit",
                                            "slide", "bend", "vel", "tune", "fine" };
    ASSERT_EQ (xml->getNumAttributes(), expectedOrder.size());

    for (int i = 0; i < expectedOrder.size(); ++i)
        EXPECT_EQ (xml->getAttributeName (i), expectedOrder[i]);

    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("sub"), 2.5);
    EXPECT_EQ (xml->getStringAttribute ("spdOn"), "1");
    EXPECT_EQ (xml->getStringAttribute ("stype"), "2");

    juce::MemoryBlock again;
    processor.getStateInformation (again);
    EXPECT_EQ (again, block);
}

TEST (ProjectState, RestoresClampsAndFallsBack)
{
    struct Case
    {
        const char* xml;
        const char* parameterId;
        float expected;
    };

    const Case cases[] = {
        { R"(<BrumoraState sub="2.5"/>)", "sub", 2.5f },
        { R"(<BrumoraState gain="1.2"/>)", "gain", 1.2f },
        { R"(<BrumoraState boost="9"/>)", "boost", 4.0f },
        { R"(<BrumoraState stype="1"/>)", "stype", 1.0f },
        { R"(<BrumoraState stype="7"/>)", "stype", 2.0f },
        { R"(<BrumoraState stype="-1"/>)", "stype", 0.0f },
        { R"(<BrumoraState sustain="2" release="4"/>)", "sust", 2.0f },
        { R"(<BrumoraState sustain="2" release="4"/>)", "rel", 4.0f },
        { R"(<BrumoraState gain="loud"/>)", "gain", 0.1f },
        // Non-finite numbers count as missing.
        { R"(<BrumoraState sub="nan" gain="inf" boost="-inf"/>)", "sub", 0.7f },
        { R"(<BrumoraState sub="nan" gain="inf" boost="-inf"/>)", "gain", 1.2f },
        { R"(<BrumoraState sub="nan" gain="inf" boost="-inf"/>)", "boost", 4.0f },
        { R"(<BrumoraState attack="1e300"/>)", "attack", 0.01f },
        // Only the tag: every parameter takes its fallback.
        { R"(<BrumoraState/>)", "sub", 0.7f },
        { R"(<BrumoraState/>)", "boost", 4.0f },
        { R"(<BrumoraState/>)", "gain", 1.2f },
        { R"(<BrumoraState/>)", "decay", 0.15f },
        { R"(<BrumoraState/>)", "sust", 0.0f },
        { R"(<BrumoraState/>)", "rel", 0.25f },
        { R"(<BrumoraState/>)", "speed", 1.0f },
        { R"(<BrumoraState/>)", "punch", 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.xml) + " -> " + c.parameterId);
        ProcessorHarness harness;
        harness.processor.setCurrentPresetName ("Old");
        restore (harness.processor, blockFor (c.xml));

        const auto& p = harness.parameter (c.parameterId);
        EXPECT_NEAR (p.convertFrom0to1 (p.getValue()), c.expected, 1.0e-6f);
        EXPECT_TRUE (harness.processor.getCurrentPresetName().isEmpty());
    }
}

TEST (ProjectState, RestoresThePresetName)
{
    BrumoraAudioProcessor processor;
    restore (processor, blockFor (R"(<BrumoraState presetName="Deep Knock"/>)"));
    EXPECT_EQ (processor.getCurrentPresetName(), "Deep Knock");
}

// Damaged or foreign blocks are ignored: nothing changes.
TEST (ProjectState, IgnoresDamagedBlocks)
{
    juce::MemoryBlock foreignTag = blockFor (R"(<OtherState sub="3"/>)");
    juce::MemoryBlock truncated = blockFor (R"(<BrumoraState sub="3"/>)");
    truncated.setSize (truncated.getSize() / 2);
    const char garbage[] = "not a state block at all";

    BrumoraAudioProcessor processor;
    processor.setCurrentPresetName ("Kept");
    juce::MemoryBlock before;
    processor.getStateInformation (before);

    restore (processor, foreignTag);
    restore (processor, truncated);
    processor.setStateInformation (garbage, sizeof (garbage));
    processor.setStateInformation (garbage, 0);
    processor.setStateInformation (nullptr, 0);

    juce::MemoryBlock after;
    processor.getStateInformation (after);
    EXPECT_EQ (after, before);
    EXPECT_EQ (processor.getCurrentPresetName(), "Kept");
}
