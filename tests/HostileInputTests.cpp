/*
 * Feeds the processor damaged, oversized and odd-valued state blocks, broken preset files, and
 * unusual buffer shapes and call orders, and checks that each is refused or kept in range. Each
 * case builds its own ProcessorHarness and takes a snapshot of every normalised parameter value
 * with parameterValues, so one case cannot affect the next. stateBlock assembles blocks by hand so
 * that the marker, the length field and the text can disagree, and wrappedState builds the
 * consistent form.
 */
#include "ProcessorHarness.h"
#include "presets/PresetParameters.h"
#include "processor/XmlInput.h"

#include <gtest/gtest.h>

// What a damaged project, a broken preset file or an unusual host can hand the
// plug-in: never a crash, a NaN, or a change from damaged data.
namespace
{
// Normalised values in the processor's parameter order, so two snapshots compare with one
// EXPECT_EQ and any single changed value fails it.
std::vector<float> parameterValues (BrumoraAudioProcessor& processor)
{
    std::vector<float> values;

    for (auto* p : processor.getParameters())
        values.push_back (p->getValue());

    return values;
}

// Writes 4 marker bytes, 4 length bytes and then the text, each copied in the machine's byte
// order. The length is stored as given rather than taken from the text, so a block can claim more
// bytes than follow, fewer, or a negative count. A closing zero is added only if text carries one.
juce::MemoryBlock stateBlock (juce::uint32 marker, juce::int32 length, const std::string& text)
{
    juce::MemoryBlock block;
    block.append (&marker, 4);
    block.append (&length, 4);
    block.append (text.data(), text.size());
    return block;
}

// Returns false at the first sample that is NaN or infinite, or whose magnitude is above 0.97, so
// it checks the output ceiling as well as finiteness. A buffer with no channels or no samples
// passes.
bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)) || std::abs (buffer.getSample (c, i)) > 0.97f)
                return false;

    return true;
}

// The marker that the well-formed blocks in these tests carry; a block with any other marker is
// one of the damaged cases.
constexpr juce::uint32 marker = 0x21324356;

// An element whose first attribute sets sub to 3, followed by count - 1 more
// distinct attributes.
std::string elementWithAttributes (const char* tag, int count, const std::string& padding = {})
{
    // For tag "X" and count 3 this gives <X sub="3" a1="0" a2="0"/>. A count of 1 or less still
    // gives the single sub attribute, because the loop starts at 1.
    std::string text = std::string ("<") + tag + " sub=\"3\"";

    for (int i = 1; i < count; ++i)
        text += " a" + std::to_string (i) + "=\"0\"";

    return text + "/>" + padding;
}

// The block a host hands back: the framework's wrapper with its closing zero.
juce::MemoryBlock wrappedState (const std::string& text)
{
    // The length counts the closing zero: a 23-character text gives a length field of 24, followed
    // by 24 bytes.
    return stateBlock (marker, static_cast<juce::int32> (text.size() + 1), text + '\0');
}
} // namespace

TEST (HostileInput, DamagedStateBlocksChangeNothing)
{
    const std::string valid = R"(<BrumoraState sub="3"/>)";
    const std::string longText (200000, 'x');

    // No usable wrapper (empty, eight zero bytes, a wrong marker, a negative length); more text
    // claimed than present (the largest int32 over 10 bytes, the full length over half the text);
    // then the wrong root, text that is not XML, and raw high bytes inside a value.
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
        // The text is otherwise well formed and also sets sub="3", yet every parameter must still
        // match the snapshot: one bad reference in name is enough to keep the state from being
        // applied.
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

// A state no real project approaches, by size or by attribute count, is
// refused before it is read: it changes nothing, as a damaged one. One just
// inside both bounds still loads.
TEST (HostileInput, OversizedStatesAreRefused)
{
    // The text the block holds, its closing zero included, at the limit and one byte over.
    const auto padToLimit = XmlInput::maxDocumentBytes - elementWithAttributes ("BrumoraState", 1).size() - 1;

    // When applies is true, sub must read back as 3. When it is false, every parameter must equal
    // the snapshot.
    struct Case
    {
        const char* name;
        std::string text;
        bool applies;
    };

    // The bare <BrumoraState sub="3"/> is 23 characters, so padToLimit is maxDocumentBytes - 24,
    // and the first case's text plus its closing zero is exactly maxDocumentBytes long. The
    // megabyte comment is refused although its element is tiny, so the limit covers the whole
    // text. The repeated-sub case is refused on count although every attribute is the same.
    const Case cases[] = {
        { "padded to the size limit", elementWithAttributes ("BrumoraState", 1, std::string (padToLimit, ' ')), true },
        { "padded one byte over the size limit", elementWithAttributes ("BrumoraState", 1, std::string (padToLimit + 1, ' ')), false },
        { "a comment of a megabyte", "<!--" + std::string (1 << 20, '-') + "--><BrumoraState sub=\"3\"/>", false },
        { "as many attributes as the reader takes", elementWithAttributes ("BrumoraState", XmlInput::maxAttributes), true },
        { "one attribute more", elementWithAttributes ("BrumoraState", XmlInput::maxAttributes + 1), false },
        { "5,000 attributes", elementWithAttributes ("BrumoraState", 5000), false },
        { "a megabyte of attributes", elementWithAttributes ("BrumoraState", 80000), false },
        { "one attribute repeated past the bound", "<BrumoraState" + juce::String::repeatedString (" sub=\"3\"", XmlInput::maxAttributes + 1).toStdString() + "/>", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorHarness harness;
        const auto before = parameterValues (harness.processor);
        const auto block = wrappedState (c.text);
        harness.processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

        // The parameter stores a normalised value; convertFrom0to1 turns it back into the plain 3
        // that the text wrote.
        if (c.applies)
            EXPECT_FLOAT_EQ (harness.parameter ("sub").convertFrom0to1 (harness.parameter ("sub").getValue()), 3.0f);
        else
            EXPECT_EQ (parameterValues (harness.processor), before);

        // The sound goes on either way.
        const auto rendered = harness.render (4800, { { 0, true, 40 } });
        EXPECT_TRUE (std::all_of (rendered.begin(), rendered.end(), [] (float x)
                                  {
                                      return std::isfinite (x);
                                  }));
    }
}

// Odd numbers in an otherwise good state: anything that is not a finite number
// takes the fallback, everything ends inside its range.
TEST (HostileInput, OddStateValuesEndInRange)
{
    // Each string goes into sub, gain and stype at once. parseXML and copyXmlToBinary build a
    // valid XML text and the framework's own wrapper, so only the numbers are under test.
    for (const auto* value : { "nan", "inf", "-inf", "1e309", "-0", "0x10", "garbage", "1e-320", "-99999999", "888e888888888888888888", "1e-99999999999", "99999999999999" })
    {
        SCOPED_TRACE (value);
        ProcessorHarness harness;
        const auto xml = juce::String (R"(<BrumoraState sub=")") + value + R"(" gain=")" + value + R"(" stype=")" + value + R"("/>)";
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), block);
        harness.processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

        // Checks every parameter, not only the three the text names, and streams the failing
        // parameter's name into the message.
        for (auto* p : harness.processor.getParameters())
            EXPECT_TRUE (p->getValue() >= 0.0f && p->getValue() <= 1.0f) << p->getName (32);
    }
}

TEST (HostileInput, BrokenPresetFilesAreIgnored)
{
    // Uses the temporary file's path as a new directory; every case rewrites p.xml inside it
    // before reading it back.
    juce::TemporaryFile folder;
    folder.getFile().createDirectory();
    const auto file = folder.getFile().getChildFile ("p.xml");

    // 4096 bytes, each the first byte of the loop counter's storage, so the file holds byte data
    // rather than a document.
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

    // <Brumora_Preset sub="2"/> is 25 characters, so the over case writes maxUserPresetFileBytes +
    // 25 bytes and the under case maxUserPresetFileBytes - 75. Child elements are accepted; any
    // root tag other than Brumora_Preset is refused.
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
        { "as many attributes as the reader takes", [&]
          {
              file.replaceWithText (elementWithAttributes ("Brumora_Preset", XmlInput::maxAttributes));
          },
          true },
        { "more attributes than any preset holds", [&]
          {
              file.replaceWithText (elementWithAttributes ("Brumora_Preset", XmlInput::maxAttributes + 1));
          },
          false },
        { "as many attributes as fit under the size limit", [&]
          {
              file.replaceWithText (elementWithAttributes ("Brumora_Preset", 6000));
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
        // The same path serves every case, so each write must replace the previous content in full
        // before the read.
        c.write();
        ProcessorHarness harness;
        const auto preset = PresetParameters::readUserPresetFile (file);
        EXPECT_EQ (preset != nullptr, c.applies);

        // When the file is refused, the harness keeps its defaults; in either case every parameter
        // must end between 0 and 1.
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
        // The same note-on at sample 0 stays in midi and goes to every call, so every block starts
        // the note again.
        midi.addEvent (juce::MidiMessage::noteOn (1, 40, static_cast<juce::uint8> (100)), 0);

        processor.processBlock (buffer, midi); // before preparing
        EXPECT_TRUE (allFinite (buffer));

        processor.prepareToPlay (c.sampleRate, 64); // smaller than the blocks that follow

        // The buffer is never cleared, so each block processes the previous block's output.
        // ASSERT_TRUE ends the whole test at the first block that goes non-finite or over 0.97.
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
