/*
 * Checks how the processor writes and restores a project's state: the attributes and their order,
 * clamping and fallbacks for bad values, the preset name, blocks it must ignore, and the two A/B
 * sound slots. blockFor turns hand-written XML into the binary form the host hands back, and
 * restore passes it to setStateInformation. Most cases restore into a fresh processor and then
 * read single parameters in plain units.
 */
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
// Wraps XML text in the binary envelope that copyXmlToBinary writes; the same envelope
// getXmlFromBinary reads back from getStateInformation.
juce::MemoryBlock blockFor (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xmlText), block);
    return block;
}

// Passes the block the way a host does, as a pointer and an int size.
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
    // The state order differs from the host order (spdOn after pspd, speed after fade), and two
    // state names differ from the IDs: sustain for sust and release for rel.
    const juce::StringArray expectedOrder { "sub", "boost", "gain", "pamt", "pspd", "spdOn", "pcurv", "stype", "attack", "decay",
                                            "sustain", "release", "fade", "speed", "punch", "harm", "dark", "crush", "glide", "grit",
                                            "slide", "bend", "vel", "tune", "fine" };
    // Then which A/B slot plays and the other slot's twenty sound values.
    ASSERT_EQ (xml->getNumAttributes(), expectedOrder.size() + 21);
    // soundSlot sits directly after the 25 parameter attributes, at index 25.
    EXPECT_EQ (xml->getAttributeName (expectedOrder.size()), "soundSlot");

    for (int i = 0; i < expectedOrder.size(); ++i)
        EXPECT_EQ (xml->getAttributeName (i), expectedOrder[i]);

    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("sub"), 2.5);
    // The boolean and choice parameters are written as integer text, "1" and "2", not as floats.
    EXPECT_EQ (xml->getStringAttribute ("spdOn"), "1");
    EXPECT_EQ (xml->getStringAttribute ("stype"), "2");

    // A second save is byte for byte the same, so saving changes nothing the next save would
    // write.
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

    // Examples: boost 9 is clamped to its top of 4, stype 7 to 2 and -1 to 0; gain "loud" ends at
    // 0.1, its bottom. The fallbacks are not the table defaults: an empty tag gives sub 0.7 and
    // gain 1.2, where a new processor starts at 1.0 and 0.5. attack at 1e300 ends at 0.01, not at
    // its top of 0.5, so it is not clamped the way boost 9 is.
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
        // A fresh harness for each case, so one case's restore cannot carry into the next.
        ProcessorHarness harness;
        // The name "Old" is set first, so the check below shows that a restore without a
        // presetName attribute clears it.
        harness.processor.setCurrentPresetName ("Old");
        restore (harness.processor, blockFor (c.xml));

        const auto& p = harness.parameter (c.parameterId);
        // Compared in plain units; 1e-6 leaves room for the trip through the normalised form.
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
    // Four kinds of bad input: another root tag, a valid block cut in half, plain text, and zero
    // or null data.
    juce::MemoryBlock foreignTag = blockFor (R"(<OtherState sub="3"/>)");
    juce::MemoryBlock truncated = blockFor (R"(<BrumoraState sub="3"/>)");
    // Halving the size cuts the binary envelope part way through the XML it carries.
    truncated.setSize (truncated.getSize() / 2);
    const char garbage[] = "not a state block at all";

    BrumoraAudioProcessor processor;
    processor.setCurrentPresetName ("Kept");
    juce::MemoryBlock before;
    // The full state is captured first, so equal bytes afterwards show that none of the five calls
    // changed a parameter, a slot or the name.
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

namespace
{
// Normalised values in host order, so two whole parameter sets can be compared with one equality.
std::vector<float> valuesOf (const BrumoraAudioProcessor& processor)
{
    std::vector<float> values;

    for (const auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());

    return values;
}
} // namespace

// A/B: a switch swaps the whole sound with the other slot and leaves the
// playing settings alone; a copy puts the sound heard into the other slot.
TEST (SoundSlots, SwitchAndCopyMoveTheSoundOnly)
{
    ProcessorHarness harness;
    auto& processor = harness.processor;
    auto& slots = processor.getSoundSlots();
    const auto& parameters = processor.getParameters();

    // Set in slot A: sub is a sound value, slide a playing setting.
    harness.set ("sub", 3.0f);
    harness.set ("slide", 0.4f);
    slots.switchSlots (parameters); // to B, which holds the defaults
    EXPECT_EQ (slots.getActive(), 1);
    EXPECT_FLOAT_EQ (processor.subParam->get(), 1.0f);
    // Set while B plays: grit is a sound value of B, fine a playing setting.
    harness.set ("grit", 0.6f);
    harness.set ("fine", 30.0f);

    // act takes a captureless lambda as a plain function pointer; the expected sub and grit are
    // plain values after the act.
    struct Case
    {
        const char* what;
        void (*act) (SoundSlots&, const juce::Array<juce::AudioProcessorParameter*>&);
        int active;
        float sub, grit;
    };

    // Cases run in order on the same slots, each starting from the state the one before left. Back
    // in A, grit reads 0, the default A never changed; a copy keeps B active; switching to A
    // afterwards finds B's sub 1 and grit 0.6.
    const Case cases[] = {
        { "back to A", [] (auto& s, auto& p)
          {
              s.switchSlots (p);
          },
          0, 3.0f, 0.0f },
        { "to B again, as it was left", [] (auto& s, auto& p)
          {
              s.switchSlots (p);
          },
          1, 1.0f, 0.6f },
        { "copy B over A", [] (auto& s, auto& p)
          {
              s.copyCurrentToOther (p);
          },
          1, 1.0f, 0.6f },
        { "A now sounds as B", [] (auto& s, auto& p)
          {
              s.switchSlots (p);
          },
          0, 1.0f, 0.6f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.act (slots, parameters);
        EXPECT_EQ (slots.getActive(), c.active);
        EXPECT_FLOAT_EQ (processor.subParam->get(), c.sub);
        EXPECT_FLOAT_EQ (processor.gritParam->get(), c.grit);
        // slide 0.4 was set in A and fine 30 in B, yet both stay through every switch and copy.
        EXPECT_FLOAT_EQ (processor.slideParam->get(), 0.4f) << "playing settings stay";
        EXPECT_FLOAT_EQ (processor.fineTuneParam->get(), 30.0f);
    }
}

// Both slots and the slot heard come back with the project; a state saved
// before the compare existed loads with both slots equal to its sound.
TEST (SoundSlots, ProjectKeepsBothSlots)
{
    // Sub 2.5 goes into slot A, then grit 0.7 into slot B after the switch.
    BrumoraAudioProcessor source;
    *source.subParam = 2.5f;
    source.getSoundSlots().switchSlots (source.getParameters());
    *source.gritParam = 0.7f;

    juce::MemoryBlock block;
    source.getStateInformation (block);

    BrumoraAudioProcessor reopened;
    restore (reopened, block);
    EXPECT_EQ (reopened.getSoundSlots().getActive(), 1);
    // After the reopen B is active, and every value matches the source as it was saved.
    EXPECT_EQ (valuesOf (reopened), valuesOf (source));
    reopened.getSoundSlots().switchSlots (reopened.getParameters());
    // Switching shows that A came back too: sub 2.5 and the default grit 0.
    EXPECT_FLOAT_EQ (reopened.subParam->get(), 2.5f);
    EXPECT_FLOAT_EQ (reopened.gritParam->get(), 0.0f);

    BrumoraAudioProcessor old;
    // B is made active before the restore, so getActive 0 afterwards shows that a block without
    // soundSlot resets the active slot to A.
    old.getSoundSlots().switchSlots (old.getParameters());
    restore (old, blockFor (R"(<BrumoraState sub="3.5" grit="0.25"/>)"));
    EXPECT_EQ (old.getSoundSlots().getActive(), 0);
    const auto before = valuesOf (old);
    old.getSoundSlots().switchSlots (old.getParameters());
    EXPECT_EQ (valuesOf (old), before) << "both slots hold the old project's sound";

    // Damaged values in the other slot fall back to the sound restored.
    BrumoraAudioProcessor damaged;
    // The other slot's values carry an "other_" prefix; soundSlot 7 is not a slot and leaves A
    // active; other_sub nan takes the restored sub of 3, while other_grit 0.5 is read as written.
    restore (damaged, blockFor (R"(<BrumoraState sub="3" soundSlot="7" other_sub="nan" other_grit="0.5"/>)"));
    EXPECT_EQ (damaged.getSoundSlots().getActive(), 0);
    damaged.getSoundSlots().switchSlots (damaged.getParameters());
    EXPECT_FLOAT_EQ (damaged.subParam->get(), 3.0f);
    EXPECT_FLOAT_EQ (damaged.gritParam->get(), 0.5f);
}
