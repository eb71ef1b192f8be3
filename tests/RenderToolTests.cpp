#include "ProcessorHarness.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

// The command-line renderer run as a user runs it: a table of command lines
// and what each must leave behind.
namespace
{
struct Run
{
    int exitCode;
    juce::String output;
};

Run runTool (const juce::StringArray& arguments)
{
    juce::StringArray command { BRUMORA_RENDER_PATH };
    command.addArray (arguments);
    juce::ChildProcess process;

    if (! process.start (command))
        return { -1, "could not start" };

    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    return { static_cast<int> (process.getExitCode()), output };
}

struct WavFacts
{
    double sampleRate = 0.0;
    int bitsPerSample = 0;
    bool floatingPoint = false;
    int rootNote = -1;
    juce::AudioBuffer<float> audio;
};

WavFacts readWav (const juce::File& file)
{
    WavFacts facts;
    std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (file.createInputStream().release(), true));

    if (reader == nullptr)
        return facts;

    facts.sampleRate = reader->sampleRate;
    facts.bitsPerSample = static_cast<int> (reader->bitsPerSample);
    facts.floatingPoint = reader->usesFloatingPointData;
    facts.rootNote = reader->metadataValues.getValue ("MidiUnityNote", "-1").getIntValue();
    facts.audio.setSize (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&facts.audio, 0, static_cast<int> (reader->lengthInSamples), 0, true, true);
    return facts;
}

class RenderTool : public testing::Test
{
protected:
    juce::TemporaryFile folder;
    juce::File out = folder.getFile().getChildFile ("out");

    void SetUp() override { folder.getFile().createDirectory(); }
    void TearDown() override { folder.getFile().deleteRecursively(); }

    juce::File input (const juce::String& name, const juce::String& content) const
    {
        const auto file = folder.getFile().getChildFile (name);
        file.replaceWithText (content);
        return file;
    }
};

const juce::File demoPattern = juce::File (BRUMORA_TEST_DATA_DIR).getParentDirectory().getParentDirectory().getChildFile ("assets/demo/808-pattern.mid");
} // namespace

TEST_F (RenderTool, WritesOneShotsPatternsAndTheirListings)
{
    struct Case
    {
        juce::StringArray arguments;
        juce::StringArray files;
        double sampleRate;
        int bits;
        bool floatingPoint;
        juce::Array<int> rootNotes;
    };

    const auto presetFile = input ("My Bass.xml", R"(<Brumora_Preset sub="2" gain="1.5" spd="0"/>)");

    const Case cases[] = {
        { { "--notes", "C1,F#1" }, { "Default - C1.wav", "Default - F#1.wav" }, 48000.0, 24, false, { 36, 42 } },
        { { "--preset", "Trap 808", "--notes", "G1", "--sample-rate", "44100", "--bit-depth", "16" }, { "Trap 808 - G1.wav" }, 44100.0, 16, false, { 43 } },
        { { "--midi", demoPattern.getFullPathName(), "--bit-depth", "32f", "--length", "1" }, { "Default - 808-pattern.wav" }, 48000.0, 32, true, { 36 } },
        { { "--preset-file", presetFile.getFullPathName(), "--set", "grit=0.5", "--notes", "Bb0" }, { "My Bass - A#0.wav" }, 48000.0, 24, false, { 34 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        out.deleteRecursively();
        auto arguments = c.arguments;
        arguments.addArray ({ "--out", out.getFullPathName() });

        const auto run = runTool (arguments);
        ASSERT_EQ (run.exitCode, 0) << run.output;

        EXPECT_TRUE (out.getChildFile ("manifest.csv").existsAsFile());
        EXPECT_TRUE (out.getChildFile ("overview.png").existsAsFile());
        EXPECT_EQ (out.findChildFiles (juce::File::findFiles, false, "*.wav").size(), c.files.size());

        for (int i = 0; i < c.files.size(); ++i)
        {
            const auto facts = readWav (out.getChildFile (c.files[i]));
            EXPECT_EQ (facts.sampleRate, c.sampleRate) << c.files[i];
            EXPECT_EQ (facts.bitsPerSample, c.bits);
            EXPECT_EQ (facts.floatingPoint, c.floatingPoint);
            EXPECT_EQ (facts.rootNote, c.rootNotes[i]);
            ASSERT_GT (facts.audio.getNumSamples(), 0);
            EXPECT_GT (facts.audio.getMagnitude (0, 0, facts.audio.getNumSamples()), 0.1f);
            EXPECT_LE (std::abs (facts.audio.getSample (0, facts.audio.getNumSamples() - 1)), 0.001f) << "ends in a fade";

            for (int s = 0; s < facts.audio.getNumSamples(); ++s)
                ASSERT_TRUE (std::isfinite (facts.audio.getSample (0, s)));
        }
    }
}

TEST_F (RenderTool, SameCommandWritesIdenticalFiles)
{
    const auto first = folder.getFile().getChildFile ("first");
    const auto second = folder.getFile().getChildFile ("second");

    for (const auto& target : { first, second })
        ASSERT_EQ (runTool ({ "--preset", "Dark 808", "--set", "dark=1", "--set", "crush=0.7", "--notes", "D1", "--out", target.getFullPathName() }).exitCode, 0);

    juce::MemoryBlock a, b;
    first.getChildFile ("Dark 808 - D1.wav").loadFileAsData (a);
    second.getChildFile ("Dark 808 - D1.wav").loadFileAsData (b);
    EXPECT_GT (a.getSize(), 1000u);
    EXPECT_EQ (a, b);
}

// Notes, slides and bends sit at their own samples, so the host's block size
// leaves no trace; the slide line's slides and bend are heard.
TEST_F (RenderTool, DemoPatternsAreTheSameAtEveryBlockSize)
{
    const auto render = [this] (const juce::File& pattern, const juce::String& blockSize, const juce::String& slide)
    {
        const auto target = folder.getFile().getChildFile ("blocks-" + blockSize + "-" + slide);
        target.deleteRecursively();
        const auto run = runTool ({ "--midi", pattern.getFullPathName(), "--bit-depth", "32f", "--block-size", blockSize,
                                    "--set", "slide=" + slide, "--out", target.getFullPathName() });
        EXPECT_EQ (run.exitCode, 0) << run.output;

        juce::MemoryBlock wav;
        target.getChildFile ("Default - " + pattern.getFileNameWithoutExtension() + ".wav").loadFileAsData (wav);
        EXPECT_GT (wav.getSize(), 10000u);
        return wav;
    };

    for (const auto& pattern : { demoPattern, demoPattern.getSiblingFile ("808-slides.mid") })
    {
        SCOPED_TRACE (pattern.getFileName());
        const auto reference = render (pattern, "64", "0.12");
        EXPECT_EQ (render (pattern, "1024", "0.12"), reference);
        EXPECT_EQ (render (pattern, "4096", "0.12"), reference);

        if (pattern.getFileName() == "808-slides.mid")
        {
            EXPECT_NE (render (pattern, "64", "0"), reference) << "the slides change the sound";
        }
    }
}

// A sweep writes a sound per value and one picture comparing them; the same
// command draws the same picture, and a different value draws another.
TEST_F (RenderTool, SweepsWriteASoundPerValueAndOnePicture)
{
    struct Case
    {
        juce::StringArray arguments;
        juce::StringArray files;
        const char* picture;
        int columns;
    };

    const Case cases[] = {
        { { "--sweep", "grit=0,0.5,1" }, { "Default - C1 - grit 0.wav", "Default - C1 - grit 0.5.wav", "Default - C1 - grit 1.wav" }, "grit.png", 3 },
        { { "--preset", "Trap 808", "--notes", "G1", "--sweep", "stype=0,2" }, { "Trap 808 - G1 - stype 0.wav", "Trap 808 - G1 - stype 2.wav" }, "stype.png", 2 },
        { { "--set", "spdOn=1", "--sweep", "speed=0.1,1,1.5,2", "--length", "1" }, { "Default - C1 - speed 0.1.wav", "Default - C1 - speed 2.wav" }, "speed.png", 4 },
        { { "--midi", demoPattern.getSiblingFile ("808-slides.mid").getFullPathName(), "--sweep", "slide=0,0.12", "--length", "1" },
          { "Default - 808-slides - slide 0.wav", "Default - 808-slides - slide 0.12.wav" },
          "slide.png",
          2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        out.deleteRecursively();
        auto arguments = c.arguments;
        arguments.addArray ({ "--out", out.getFullPathName() });

        const auto run = runTool (arguments);
        ASSERT_EQ (run.exitCode, 0) << run.output;
        EXPECT_EQ (out.findChildFiles (juce::File::findFiles, false, "*.wav").size(), c.columns);

        for (const auto& name : c.files)
            EXPECT_GT (readWav (out.getChildFile (name)).audio.getNumSamples(), 0) << name;

        const auto picture = juce::ImageFileFormat::loadFrom (out.getChildFile (c.picture));
        ASSERT_TRUE (picture.isValid());
        EXPECT_EQ (picture.getWidth(), c.columns * 350 + 10);
        EXPECT_TRUE (out.getChildFile ("overview.png").existsAsFile());
    }

    const auto drawn = [this] (const juce::String& values)
    {
        const auto target = folder.getFile().getChildFile ("again-" + values);
        EXPECT_EQ (runTool ({ "--sweep", "crush=" + values, "--out", target.getFullPathName() }).exitCode, 0);
        juce::MemoryBlock png;
        target.getChildFile ("crush.png").loadFileAsData (png);
        return png;
    };

    const auto first = drawn ("0,1");
    EXPECT_GT (first.getSize(), 1000u);
    EXPECT_EQ (drawn ("0,1"), first);
    EXPECT_NE (drawn ("0,0.5"), first);
}

// Mistakes in the command say what is wrong in one line, exit with 2 and
// leave no output behind.
TEST_F (RenderTool, MistakesExitWithCodeTwoAndWriteNothing)
{
    struct Case
    {
        juce::StringArray arguments;
        const char* message;
    };

    const auto notPreset = input ("other.xml", "<Something/>");
    const auto notMidi = input ("song.mid", "this is not a MIDI file");

    const Case cases[] = {
        { { "--preset", "Nope 808" }, "unknown preset \"Nope 808\"; the factory presets are \"Brumora 808\"" },
        { { "--preset-file", "/no/such/file.xml" }, "cannot read the preset file" },
        { { "--preset-file", notPreset.getFullPathName() }, "is not a Brumora preset" },
        { { "--midi", notMidi.getFullPathName() }, "is not a standard MIDI file" },
        { { "--set", "volume=1" }, "unknown parameter" },
        { { "--set", "gain=nan" }, "must be a finite number" },
        { { "--set", "gain=1e999" }, "must be a finite number" },
        { { "--notes", "C1,H2" }, "cannot read the note name \"H2\"" },
        { { "--notes", "C9" }, "cannot read the note name \"C9\"" },
        { { "--length", "0" }, "--length must be" },
        { { "--sample-rate", "4000" }, "--sample-rate must be from 8000 to 384000" },
        { { "--bit-depth", "12" }, "--bit-depth must be 16, 24 or 32f" },
        { { "--frobnicate", "1" }, "unknown option --frobnicate" },
        { { "--sweep", "grit" }, "unknown parameter in \"grit\"" },
        { { "--sweep", "volume=0,1" }, "unknown parameter" },
        { { "--sweep", "grit=0.5" }, "--sweep needs two to four values" },
        { { "--sweep", "grit=0,0.2,0.4,0.6,0.8" }, "--sweep needs two to four values" },
        { { "--sweep", "grit=0,loud" }, "the values of grit must be finite numbers, not \"loud\"" },
        { { "--sweep", "grit=0,2" }, "the values of grit must be from 0 to 1" },
        { { "--sweep", "gain=0,1" }, "the values of gain must be from 0.1 to 4" },
        { { "--sweep", "grit=0,1", "--sweep", "dark=0,1" }, "give --sweep once" },
        { { "--sweep", "grit=0,1", "--notes", "C1,D1" }, "--sweep plays one note" },
        { { "--all-factory", "--sweep", "grit=0,1" }, "--sweep compares one sound" },
        { { "--set", "grit=0.3", "--sweep", "grit=0,1" }, "grit is given to both --sweep and --set" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        auto arguments = c.arguments;
        arguments.addArray ({ "--out", out.getFullPathName() });

        const auto run = runTool (arguments);
        EXPECT_EQ (run.exitCode, 2);
        EXPECT_TRUE (run.output.startsWith ("brumora-render: error: ")) << run.output;
        EXPECT_TRUE (run.output.contains (c.message)) << run.output;
        EXPECT_EQ (run.output.trimEnd().indexOfChar ('\n'), -1) << "one line";
        EXPECT_FALSE (out.exists());
    }

    const auto blocked = input ("blocked", "a file where the folder should go");
    const auto run = runTool ({ "--out", blocked.getChildFile ("out").getFullPathName() });
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_TRUE (run.output.contains ("cannot write into the output folder")) << run.output;
}

TEST_F (RenderTool, HelpDocumentsEveryOption)
{
    const auto run = runTool ({ "--help" });
    EXPECT_EQ (run.exitCode, 0);

    for (const auto* option : { "--preset", "--preset-file", "--all-factory", "--set", "--notes", "--midi", "--length",
                                "--sample-rate", "--bit-depth", "--seed", "--out", "--block-size", "--sweep" })
        EXPECT_TRUE (run.output.contains (option)) << option;
}

// A one-shot from the tool is the note the processor plays, sample for sample,
// up to the closing fade.
TEST_F (RenderTool, OneShotMatchesTheProcessor)
{
    ASSERT_EQ (runTool ({ "--notes", "C1", "--bit-depth", "32f", "--length", "0.5", "--out", out.getFullPathName() }).exitCode, 0);
    const auto facts = readWav (out.getChildFile ("Default - C1.wav"));
    ASSERT_EQ (facts.audio.getNumSamples(), 24000);

    ProcessorHarness harness (48000.0, 512);
    harness.processor.setNonRealtime (true);
    harness.processor.seedRandomGenerators (808);
    const auto direct = harness.render (24000, { { 0, true, 36 } });

    const auto fadeStart = 24000 - 240;

    for (int i = 0; i < fadeStart; ++i)
        ASSERT_EQ (facts.audio.getSample (0, i), direct[static_cast<size_t> (i)]) << "sample " << i;
}
