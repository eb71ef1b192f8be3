#include "ProcessorHarness.h"
#include "presets/PresetParameters.h"

#include <gtest/gtest.h>

// What a damaged project, a broken preset file or an unusual host can hand the
// plug-in: never a crash, a NaN, or a change from damaged data.
namespace
{
std::vector<float> parameterValues (BrumoraAudioProcessor& processor)
{
    std::vector<float> values;

    for (auto* p : processor.getParameters())
        values.push_back (p->getValue());

    return values;
}

juce::MemoryBlock stateBlock (juce::uint32 marker, juce::int32 length, const std::string& text)
{
    juce::MemoryBlock block;
    block.append (&marker, 4);
    block.append (&length, 4);
    block.append (text.data(), text.size());
    return block;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)) || std::abs (buffer.getSample (c, i)) > 0.97f)
                return false;

    return true;
}

constexpr juce::uint32 marker = 0x21324356;
} // namespace

TEST (HostileInput, DamagedStateBlocksChangeNothing)
{
    const std::string valid = R"(<BrumoraState sub="3"/>)";
    const std::string longText (200000, 'x');

    const juce::MemoryBlock blocks[] = {
        {},
        juce::MemoryBlock (8, true),
        stateBlock (0x12345678, static_cast<juce::int32> (valid.size()), valid),
        stateBlock (marker, -5, valid),
        stateBlock (marker, 0x7fffffff, valid.substr (0, 10)),
        stateBlock (marker, static_cast<juce::int32> (valid.size()), valid.substr (0, valid.size() / 2)),
        stateBlock (marker, 12, "<OtherState/>"),
        stateBlock (marker, static_cast<juce::int32> (longText.size()), longText),
        stateBlock (marker, 40, "<BrumoraState sub=\"\xff\xfe\"/>"),
    };

    // Character references past the last code point, in every width a number
    // reader can overflow at (32-bit long on Windows, 64-bit elsewhere).
    for (const auto* reference : { "&#9999999999;", "&#xFFFFFFFFF;", "&#4294967296;", "&#x110000;", "&#1114112;",
                                   "&#99999999999999999999999;", "&#x10000000000000000;", "&#xD800;", "&#0;" })
    {
        SCOPED_TRACE (reference);
        ProcessorHarness harness;
        const auto before = parameterValues (harness.processor);
        const auto text = std::string (R"(<BrumoraState sub="3" name=")") + reference + R"("/>)";
        const auto block = stateBlock (marker, static_cast<juce::int32> (text.size() + 1), text + '\0');
        harness.processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        EXPECT_EQ (parameterValues (harness.processor), before);
    }

    for (const auto& block : blocks)
    {
        SCOPED_TRACE (block.getSize());
        ProcessorHarness harness;
        const auto before = parameterValues (harness.processor);
        harness.processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        EXPECT_EQ (parameterValues (harness.processor), before);
    }
}

// Odd numbers in an otherwise good state: anything that is not a finite number
// takes the fallback, everything ends inside its range.
TEST (HostileInput, OddStateValuesEndInRange)
{
    for (const auto* value : { "nan", "inf", "-inf", "1e309", "-0", "0x10", "garbage", "1e-320", "-99999999", "888e888888888888888888", "1e-99999999999", "99999999999999" })
    {
        SCOPED_TRACE (value);
        ProcessorHarness harness;
        const auto xml = juce::String (R"(<BrumoraState sub=")") + value + R"(" gain=")" + value + R"(" stype=")" + value + R"("/>)";
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), block);
        harness.processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

        for (auto* p : harness.processor.getParameters())
            EXPECT_TRUE (p->getValue() >= 0.0f && p->getValue() <= 1.0f) << p->getName (32);
    }
}

TEST (HostileInput, BrokenPresetFilesAreIgnored)
{
    juce::TemporaryFile folder;
    folder.getFile().createDirectory();
    const auto file = folder.getFile().getChildFile ("p.xml");

    juce::MemoryBlock binary;
    for (int i = 0; i < 4096; ++i)
        binary.append (&i, 1);

    const juce::String nested = "<Brumora_Preset sub=\"2\"><Child><Grandchild/></Child></Brumora_Preset>";
    const juce::String huge = "<Brumora_Preset sub=\"" + juce::String::repeatedString ("9", 10 * 1024 * 1024) + "\"/>";

    struct Case
    {
        const char* name;
        std::function<void()> write;
        bool applies;
    };

    const Case cases[] = {
        { "empty", [&]
          {
              file.replaceWithText ({});
          },
          false },
        { "binary", [&]
          {
              file.replaceWithData (binary.getData(), binary.getSize());
          },
          false },
        { "ten megabytes", [&]
          {
              file.replaceWithText (huge);
          },
          false },
        { "just over the size limit", [&]
          {
              file.replaceWithText ("<Brumora_Preset sub=\"2\"/>" + juce::String::repeatedString (" ", static_cast<int> (PresetParameters::maxUserPresetFileBytes)));
          },
          false },
        { "padded just under the size limit", [&]
          {
              file.replaceWithText ("<Brumora_Preset sub=\"2\"/>" + juce::String::repeatedString (" ", static_cast<int> (PresetParameters::maxUserPresetFileBytes) - 100));
          },
          true },
        { "wrong tag", [&]
          {
              file.replaceWithText ("<Other sub=\"2\"/>");
          },
          false },
        { "nested elements", [&]
          {
              file.replaceWithText (nested);
          },
          true },
        { "character reference past the last code point", [&]
          {
              file.replaceWithText ("<Brumora_Preset sub=\"2\" gain=\"&#9999999999;\" dark=\"&#xFFFFFFFFF;\"/>");
          },
          false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.write();
        ProcessorHarness harness;
        const auto preset = PresetParameters::readUserPresetFile (file);
        EXPECT_EQ (preset != nullptr, c.applies);

        if (preset != nullptr)
            PresetParameters::applyUserPreset (harness.processor, *preset);

        for (auto* p : harness.processor.getParameters())
            EXPECT_TRUE (p->getValue() >= 0.0f && p->getValue() <= 1.0f);
    }

    folder.getFile().deleteRecursively();
}

// Unusual buffers and call orders from hosts.
TEST (HostileInput, OddBuffersAndCallOrders)
{
    struct Case
    {
        double sampleRate;
        int channels;
        int blockSize;
    };

    const Case cases[] = { { 8000.0, 1, 1 }, { 11025.0, 6, 333 }, { 16000.0, 2, 0 }, { 22050.0, 1, 4096 }, { 192000.0, 6, 17 }, { 384000.0, 2, 8192 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sampleRate) + " Hz, " + juce::String (c.channels) + " channels, block " + juce::String (c.blockSize));
        BrumoraAudioProcessor processor;
        juce::AudioBuffer<float> buffer (c.channels, c.blockSize);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 40, static_cast<juce::uint8> (100)), 0);

        processor.processBlock (buffer, midi); // before preparing
        EXPECT_TRUE (allFinite (buffer));

        processor.prepareToPlay (c.sampleRate, 64); // smaller than the blocks that follow

        for (int block = 0; block < 20; ++block)
        {
            processor.processBlock (buffer, midi);
            ASSERT_TRUE (allFinite (buffer));
        }

        processor.releaseResources();
        processor.processBlock (buffer, midi); // after releasing
        EXPECT_TRUE (allFinite (buffer));
    }
}
