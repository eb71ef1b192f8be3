/*
 * Runs the command-line renderer as a child process, from tables of command lines, and checks what
 * each run leaves in a temporary folder: WAV and FLAC files with their rates, depths and root
 * notes, listings, pictures, error messages, and SFZ instruments read back by a small reader
 * written the way a sampler reads them. Several tests render the same note in-process through
 * ProcessorHarness and compare it with the tool's file, sample for sample or by level.
 * PitchTrack's measurement is checked against known notes before tests rely on it for pictures and
 * slides.
 */
#include "AudioMeasures.h"
#include "DecodedSamples.h"
#include "PitchTrack.h"
#include "ProcessorHarness.h"
#include "RenderOptions.h"
#include "bounce/Renderer.h"
#include "bounce/SampleFile.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetParameters.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <array>
#include <map>

// The command-line renderer run as a user runs it: a table of command lines
// and what each must leave behind.
namespace
{
// The exit code and everything the tool printed, which error tests search for their messages.
struct Run
{
    int exitCode;
    juce::String output;
};

// BRUMORA_RENDER_PATH is a compile-time path to the tool; a start that fails reports -1, an exit
// code no test accepts.
Run runTool (const juce::StringArray& arguments)
{
    juce::StringArray command { BRUMORA_RENDER_PATH };
    command.addArray (arguments);
    juce::ChildProcess process;

    if (! process.start (command))
        return { -1, "could not start" };

    // Reads the output to its end before waiting, then allows up to 60 s for the exit.
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    return { static_cast<int> (process.getExitCode()), output };
}

// Renders into out with one-shots of the given length, as a user would.
Run renderInto (const juce::File& out, juce::StringArray arguments, const juce::String& seconds)
{
    arguments.addArray ({ "--length", seconds, "--out", out.getFullPathName() });
    return runTool (arguments);
}

// The defaults (rate 0, depth 0, root -1, no audio) are what an unreadable file reports.
struct WavFacts
{
    double sampleRate = 0.0;
    int bitsPerSample = 0;
    bool floatingPoint = false;
    int rootNote = -1;
    juce::AudioBuffer<float> audio;
};

// A file that cannot be read returns the defaults, so its expectations fail instead of the test
// crashing; rootNote comes from the sampler chunk's MidiUnityNote, and is -1 when the file has
// none.
WavFacts readWav (const juce::File& file)
{
    WavFacts facts;
    // The reader takes ownership of the stream (the true argument), so the stream is released here
    // and never freed twice.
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

// The TemporaryFile only supplies a unique path, which SetUp makes into a folder; out is a child
// that nothing creates, so error tests can check that a failed run left it absent.
class RenderTool : public testing::Test
{
protected:
    juce::TemporaryFile folder;
    juce::File out = folder.getFile().getChildFile ("out");

    void SetUp() override { folder.getFile().createDirectory(); }
    void TearDown() override { folder.getFile().deleteRecursively(); }

    // Writes text into a named file in the test folder, for preset and MIDI inputs that tests need
    // to be malformed or to carry given values.
    juce::File input (const juce::String& name, const juce::String& content) const
    {
        const auto file = folder.getFile().getChildFile (name);
        file.replaceWithText (content);
        return file;
    }
};

// The pitch measured over a stretch of a render: the median of its points, 0
// when none was heard.
float medianPitch (const std::vector<PitchTrack::Point>& track, double fromSeconds, double toSeconds)
{
    std::vector<float> heard;

    for (const auto& point : track)
        if (point.seconds >= fromSeconds && point.seconds <= toSeconds && point.hz > 0.0f)
            heard.push_back (point.hz);

    if (heard.empty())
        return 0.0f;

    std::nth_element (heard.begin(), heard.begin() + static_cast<std::ptrdiff_t> (heard.size() / 2), heard.end());
    return heard[heard.size() / 2];
}

// 1200 cents per octave: 65.406 against 32.703 gives 1200, and 43.654 against 32.703 gives about
// 500, a fourth.
double cents (double hz, double reference)
{
    return 1200.0 * std::log2 (hz / reference);
}

// The topmost pixel of the pitch line (the picture's blue) in one column's
// pitch row, the picture's last row of plots; -1 when there is none.
int topOfPitchLine (const juce::Image& picture, int column)
{
    constexpr int columnWidth = 340, gap = 10, inset = 8, bottomInset = 6, plotHeight = 130;
    const auto left = gap + column * (columnWidth + gap) + inset;
    const auto bottom = picture.getHeight() - gap - bottomInset;

    for (int y = bottom - plotHeight; y < bottom; ++y)
        for (int x = left; x < left + columnWidth - 2 * inset; ++x)
            if (const auto c = picture.getPixelAt (x, y); c.getBlue() > 150 && c.getRed() < 80 && c.getGreen() > 90 && c.getGreen() < 200)
                return y;

    return -1;
}

// One region of an SFZ instrument as a sampler reads it: its own opcodes over
// those of the headers above it.
struct SfzRegion
{
    // Opcode values as text, already merged from the headers above the region.
    std::map<juce::String, juce::String> opcodes;

    bool has (const juce::String& key) const { return opcodes.count (key) > 0; }
    juce::String text (const juce::String& key, const juce::String& fallback = {}) const { return has (key) ? opcodes.at (key) : fallback; }
    double number (const juce::String& key, double fallback) const { return has (key) ? opcodes.at (key).getDoubleValue() : fallback; }

    // The level a note of this velocity plays the sample at (1 the file's own),
    // as SFZ players read velocity: 1 - tracking x (1 - curve), the curve
    // through the amp_velcurve_N points given (0 at velocity 0 and 1 at 127
    // unless given), velocity squared when none is given; then "volume" in dB.
    // With insteadOfTracking, a curve given replaces the tracking, as some
    // players read it.
    double level (int velocity, bool insteadOfTracking = false) const
    {
        std::map<int, double> points;

        // The point's velocity is the number after the last underscore of the opcode name.
        for (const auto& [key, value] : opcodes)
            if (key.startsWith ("amp_velcurve_"))
                points[key.fromLastOccurrenceOf ("_", false, false).getIntValue()] = value.getDoubleValue();

        auto curve = std::pow (velocity / 127.0, 2.0);

        if (! points.empty())
        {
            // emplace leaves a given 0 or 127 point alone and adds the ends only when missing;
            // because 127 is always present, lower_bound finds a point for any velocity up to 127.
            points.emplace (0, 0.0);
            points.emplace (127, 1.0);
            const auto above = points.lower_bound (velocity);
            // When the velocity is itself a point, both ends are that point and its value is used
            // directly, which also avoids dividing by zero.
            const auto below = above->first == velocity ? above : std::prev (above);
            curve = above->first == below->first ? above->second
                                                 : below->second + (above->second - below->second) * (velocity - below->first) / (above->first - below->first);
        }

        const auto tracking = number ("amp_veltrack", 100.0) / 100.0;
        // insteadOfTracking only matters when curve points were given; otherwise both readings use
        // the tracking formula.
        const auto tracked = insteadOfTracking && ! points.empty() ? curve : 1.0 - tracking * (1.0 - curve);
        return tracked * std::pow (10.0, number ("volume", 0.0) / 20.0);
    }
};

// Reads an SFZ file as a sampler does: "//" comments dropped; opcodes belong
// to the header they follow, <global>, <master>, <group> or <region>; each
// region takes the opcodes of the headers above it, its own winning; the
// sample path runs to the end of its line (it may hold spaces).
std::vector<SfzRegion> readSfz (const juce::File& sfz)
{
    enum Level
    {
        global,
        master,
        group,
        region
    };

    std::array<std::map<juce::String, juce::String>, 4> scopes;
    std::vector<SfzRegion> regions;
    auto current = global;

    // Emits a region only when the header being closed is a region, so opcodes under <group> or
    // <global> never form a region by themselves; it runs at each new header and at the end of the
    // file.
    const auto close = [&]
    {
        if (current != region)
            return;

        SfzRegion read;

        for (const auto& scope : scopes)
            for (const auto& [key, value] : scope)
                read.opcodes[key] = value;

        regions.push_back (read);
    };

    juce::StringArray lines;
    lines.addLines (sfz.loadFileAsString());

    for (auto line : lines)
    {
        // Everything from "//" on is dropped, even inside a value, so a sample path that contains
        // "//" would be cut.
        line = line.upToFirstOccurrenceOf ("//", false, false);

        for (int p = 0; p < line.length();)
        {
            if (juce::CharacterFunctions::isWhitespace (line[p]))
            {
                ++p;
                continue;
            }

            if (line[p] == '<')
            {
                const auto end = line.indexOfChar (p, '>');

                // A '<' with no '>' after it on the line ends parsing of that line.
                if (end < 0)
                    break;

                const auto header = line.substring (p + 1, end);
                p = end + 1;
                close();
                // Any header name other than global, master or group counts as a region here.
                const auto level = header == "global" ? global : header == "master" ? master
                                                             : header == "group"    ? group
                                                                                    : region;

                // A header clears its own level and every deeper one: a new <group> drops the
                // previous group's and region's opcodes but keeps <master> and <global>.
                for (int l = level; l < 4; ++l)
                    scopes[static_cast<size_t> (l)].clear();

                current = level;
                continue;
            }

            // Text without '=' after it ends parsing of that line.
            const auto equals = line.indexOfChar (p, '=');

            if (equals < 0)
                break;

            const auto key = line.substring (p, equals);
            // For sample the value runs to the end of the line, so "sample=Default - C1.wav" keeps
            // all its spaces; any other value ends at the next whitespace, and trim drops the
            // trailing spaces of either.
            auto end = key == "sample" ? line.length() : equals + 1;

            while (end < line.length() && ! juce::CharacterFunctions::isWhitespace (line[end]))
                ++end;

            scopes[static_cast<size_t> (current)][key] = line.substring (equals + 1, end).trim();
            p = end;
        }
    }

    close();
    return regions;
}

// The demo MIDI files sit two folders above the test data folder, under assets/demo.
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

    // Note names put C1 at MIDI 36, so F#1 is 42, G1 43, and Bb0 is written as A#0 with root 34; a
    // preset file names its sound after the file, "My Bass"; 32f is 32-bit float, the only case
    // with floatingPoint true.
    const Case cases[] = {
        { { "--notes", "C1,F#1" }, { "Default - C1.wav", "Default - F#1.wav" }, 48000.0, 24, false, { 36, 42 } },
        { { "--preset", "Trap 808", "--notes", "G1", "--sample-rate", "44100", "--bit-depth", "16" }, { "Trap 808 - G1.wav" }, 44100.0, 16, false, { 43 } },
        { { "--midi", demoPattern.getFullPathName(), "--bit-depth", "32f", "--length", "1" }, { "Default - 808-pattern.wav" }, 48000.0, 32, true, { 36 } },
        { { "--preset-file", presetFile.getFullPathName(), "--set", "grit=0.5", "--notes", "Bb0" }, { "My Bass - A#0.wav" }, 48000.0, 24, false, { 34 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        // The folder is cleared before each case so the file count covers only this run.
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
            // Each file must be clearly audible (peak above 0.1), end near silence, and hold only
            // finite samples; ASSERT stops at the first bad sample instead of reporting thousands.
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

    // Two runs with the same arguments into two different folders; the size check shows the file
    // was really written before the bytes are compared.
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
    // 32-bit float output keeps each sample unrounded, so any difference between block sizes
    // reaches the bytes; each run gets a folder named after its block size and slide, so no run
    // overwrites another.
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
        // 64-sample blocks are the reference; the renders at 1024 and 4096 must be byte for byte
        // the same.
        const auto reference = render (pattern, "64", "0.12");
        EXPECT_EQ (render (pattern, "1024", "0.12"), reference);
        EXPECT_EQ (render (pattern, "4096", "0.12"), reference);

        // Only the slides file has slides for the Slide setting to act on, so only there must
        // slide 0 sound different.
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

    // files may list only some of the sweep's files (the speed case names 2 of 4), while columns
    // is the full count of WAV files; the picture is named after the swept parameter.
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
        // 350 px per column plus 10, so the width shows how many sounds the picture compares.
        EXPECT_EQ (picture.getWidth(), c.columns * 350 + 10);
        EXPECT_TRUE (out.getChildFile ("overview.png").existsAsFile());
    }

    // Each call writes into its own folder named after the values and returns the bytes of
    // crush.png.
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

    // Every command is also given --out before it runs; each message must appear within the one
    // output line.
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
        { { "--format", "ogg" }, "--format must be wav or flac" },
        { { "--sfz", "--midi", demoPattern.getFullPathName() }, "--sfz maps one-shots of notes" },
        { { "--sfz", "--sweep", "grit=0,1" }, "--sfz maps one sound's notes" },
        { { "--format", "flac", "--bit-depth", "32f" }, "FLAC holds 16 or 24 bit" },
        { { "--all-factory", "--sweep", "grit=0,1" }, "--sweep compares one sound" },
        { { "--category", "Clean Sub", "--sweep", "grit=0,1" }, "--sweep compares one sound" },
        { { "--category", "Jazz" }, "unknown category \"Jazz\"; the categories are \"Long Trap\", \"Drill & Slide\"" },
        { { "--category", "Clean Sub", "--preset", "Trap 808" }, "choose one of --preset, --category" },
        { { "--set", "grit=0.3", "--sweep", "grit=0,1" }, "grit is given to both --sweep and --set" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        auto arguments = c.arguments;
        arguments.addArray ({ "--out", out.getFullPathName() });

        const auto run = runTool (arguments);
        EXPECT_EQ (run.exitCode, 2);
        // Every error line starts with the tool's name and "error: ".
        EXPECT_TRUE (run.output.startsWith ("brumora-render: error: ")) << run.output;
        EXPECT_TRUE (run.output.contains (c.message)) << run.output;
        // Trailing newlines are dropped first, so one line means no newline remains.
        EXPECT_EQ (run.output.trimEnd().indexOfChar ('\n'), -1) << "one line";
        // Even after a mistake found in the arguments, the out folder must not be created.
        EXPECT_FALSE (out.exists());
    }

    // A file takes the place where the output folder's parent should be, so the folder cannot be
    // made even though the arguments are valid.
    const auto blocked = input ("blocked", "a file where the folder should go");
    const auto run = runTool ({ "--out", blocked.getChildFile ("out").getFullPathName() });
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_TRUE (run.output.contains ("cannot write into the output folder")) << run.output;
}

TEST_F (RenderTool, HelpDocumentsEveryOption)
{
    const auto run = runTool ({ "--help" });
    EXPECT_EQ (run.exitCode, 0);

    // Every category of the factory table must appear in the help text, so a new category cannot
    // go undocumented.
    for (const auto* category : factoryCategories)
        EXPECT_TRUE (run.output.contains (category)) << category;

    for (const auto* option : { "--preset", "--preset-file", "--category", "--all-factory", "--set", "--notes", "--midi", "--length",
                                "--sample-rate", "--bit-depth", "--seed", "--out", "--block-size", "--sweep", "--format", "--sfz" })
        EXPECT_TRUE (run.output.contains (option)) << option;

    EXPECT_TRUE (run.output.contains ("(pamt pspd pcurv glide slide bend")) << "the controls whose sweeps show the pitch";
    // The "\n" requires that exact line break in the help text, not just the words.
    EXPECT_TRUE (run.output.contains ("keeps the\nearlier rows")) << "how a run adds to a folder's manifest";
}

// A category renders each of its presets, in table order, and nothing else.
TEST_F (RenderTool, CategoryRendersItsPresets)
{
    // 0.2 s keeps the category's many renders short; every file is named with the default note C1.
    const juce::String category ("Lo-Fi & Crushed");
    const auto run = runTool ({ "--category", category, "--length", "0.2", "--out", out.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    juce::StringArray expected;

    for (const auto& preset : factoryPresets)
        if (category == preset.category)
            expected.add (juce::String (preset.name) + " - C1.wav");

    // Guards against a category with no presets, which would make both checks below pass on an
    // empty folder.
    ASSERT_FALSE (expected.isEmpty());
    EXPECT_EQ (out.findChildFiles (juce::File::findFiles, false, "*.wav").size(), expected.size());

    for (const auto& name : expected)
        EXPECT_TRUE (out.getChildFile (name).existsAsFile()) << name;
}

// A FLAC file holds the very samples of the WAV file of the same settings, at
// either depth, for a note and a pattern alike, and joins the folder's listing.
TEST_F (RenderTool, FlacDecodesToTheSamplesOfTheWav)
{
    struct Case
    {
        juce::StringArray arguments;
        const char* name;
        int bits;
    };

    // Without --bit-depth a render is 24 bit; the third case checks a pattern as well as single
    // notes.
    const Case cases[] = {
        { { "--preset", "Trap 808", "--notes", "G1", "--bit-depth", "16" }, "Trap 808 - G1", 16 },
        { { "--notes", "C1", "--set", "grit=0.8", "--sample-rate", "96000" }, "Default - C1", 24 },
        { { "--midi", demoPattern.getFullPathName(), "--length", "0.5" }, "Default - 808-pattern", 24 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        const auto wavFolder = folder.getFile().getChildFile ("wav"), flacFolder = folder.getFile().getChildFile ("flac");

        // The same arguments once as WAV and once as FLAC, each into its own folder.
        for (const auto& [format, target] : { std::pair { "wav", wavFolder }, std::pair { "flac", flacFolder } })
        {
            auto arguments = c.arguments;
            arguments.addArray ({ "--format", format, "--out", target.getFullPathName() });
            const auto run = runTool (arguments);
            ASSERT_EQ (run.exitCode, 0) << run.output;
        }

        const auto flacFile = flacFolder.getChildFile (juce::String (c.name) + ".flac");
        // A FLAC run writes no WAV beside it, and its manifest lists the .flac file.
        EXPECT_FALSE (flacFolder.getChildFile (juce::String (c.name) + ".wav").exists());
        EXPECT_TRUE (flacFolder.getChildFile ("manifest.csv").loadFileAsString().contains (flacFile.getFileName()));

        int wavBits = 0, flacBits = 0;
        const auto wav = decodedSamples (wavFolder.getChildFile (juce::String (c.name) + ".wav"), wavBits);
        const auto flac = decodedSamples (flacFile, flacBits);
        EXPECT_EQ (flacBits, c.bits);
        EXPECT_EQ (wavBits, c.bits);
        ASSERT_GT (wav.size(), 1000u);
        // Decoded sample values must be equal although the FLAC file is smaller.
        EXPECT_LT (flacFile.getSize(), wavFolder.getChildFile (juce::String (c.name) + ".wav").getSize()) << "compressed";
        ASSERT_EQ (flac.size(), wav.size());
        EXPECT_TRUE (flac == wav);

        // Both folders are removed so the next case's runs start empty.
        wavFolder.deleteRecursively();
        flacFolder.deleteRecursively();
    }
}

// An SFZ instrument of the rendered notes: a region per file, each playing its
// own root note, the keyboard split half-way between them and covered once.
TEST_F (RenderTool, SfzRegionsCoverTheKeyboardOnce)
{
    struct Case
    {
        juce::StringArray arguments;
        const char* instrument;
        std::vector<std::array<int, 3>> regions; // low key, high key, root note
    };

    // Duplicate notes count once and regions are in note order; the split lies halfway between
    // neighbours, rounded down: (36 + 42) / 2 gives 39, (42 + 43) / 2 gives 42, and for C-2 (0),
    // C3 (60) and G8 (127) the splits fall at 30 and 93.
    const Case cases[] = {
        { { "--notes", "G1,C1,F#1,C1" }, "Default.sfz", { { 0, 39, 36 }, { 40, 42, 42 }, { 43, 127, 43 } } },
        { { "--preset", "Trap 808", "--notes", "C-2,C3,G8", "--format", "flac" }, "Trap 808.sfz", { { 0, 30, 0 }, { 31, 93, 60 }, { 94, 127, 127 } } },
        { { "--notes", "A0", "--bit-depth", "16" }, "Default.sfz", { { 0, 127, 33 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        out.deleteRecursively();
        auto arguments = c.arguments;
        arguments.add ("--sfz");
        const auto run = renderInto (out, arguments, "0.3");
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto sfz = out.getChildFile (c.instrument);
        EXPECT_TRUE (run.output.contains ("instrument: " + sfz.getFullPathName())) << run.output;
        const auto regions = readSfz (sfz);
        ASSERT_EQ (regions.size(), c.regions.size()) << sfz.loadFileAsString();
        // How many regions hold each key; every key must be held exactly once, so no gap and no
        // overlap.
        std::array<int, 128> covered {};

        for (size_t r = 0; r < regions.size(); ++r)
        {
            const auto sample = regions[r].text ("sample");
            // Missing opcodes take the SFZ defaults: lokey 0, hikey 127, pitch_keycenter 60.
            const auto lowKey = static_cast<int> (regions[r].number ("lokey", 0)), highKey = static_cast<int> (regions[r].number ("hikey", 127));
            const auto keyCenter = static_cast<int> (regions[r].number ("pitch_keycenter", 60));
            SCOPED_TRACE (sample);
            EXPECT_EQ (lowKey, c.regions[r][0]);
            EXPECT_EQ (highKey, c.regions[r][1]);
            EXPECT_EQ (keyCenter, c.regions[r][2]);
            EXPECT_GE (keyCenter, lowKey);
            EXPECT_LE (keyCenter, highKey);

            const auto file = sfz.getParentDirectory().getChildFile (sample);
            // Sample paths are relative and resolve to files beside the instrument, so the folder
            // can be moved whole.
            EXPECT_FALSE (juce::File::isAbsolutePath (sample));
            ASSERT_TRUE (file.existsAsFile());
            EXPECT_EQ (file.getParentDirectory(), sfz.getParentDirectory());

            // Only WAV files are checked for their sampler chunk, because readWav reads only WAV.
            if (file.hasFileExtension ("wav"))
            {
                EXPECT_EQ (readWav (file).rootNote, keyCenter) << "the root note of the sampler chunk";
            }

            // Keys are clamped to 0..127 so an out-of-range opcode cannot index past covered.
            for (int key = juce::jmax (0, lowKey); key <= juce::jmin (127, highKey); ++key)
                ++covered[static_cast<size_t> (key)];
        }

        for (int key = 0; key < 128; ++key)
            EXPECT_EQ (covered[static_cast<size_t> (key)], 1) << "key " << key;
    }
}

// Read back as a sampler reads it, the SFZ plays like the plug-in: every note
// rings out to the end of its file (one-shot), a new note cuts the one
// sounding, the same key included (one voice), and each velocity plays at the
// level the plug-in gives it with the sound's Velocity setting.
TEST_F (RenderTool, SfzPlaysLikeThePlugIn)
{
    struct Case
    {
        juce::StringArray arguments;
        const char* instrument;
        const char* preset; // the factory preset, or none for the default sound
        float velocityAmount;
    };

    const auto presetFile = input ("Velocity Bass.xml", R"(<Brumora_Preset vel="0.6"/>)");

    // velocityAmount is the Velocity setting the plug-in is given when the same note is played
    // in-process; the preset file's vel 0.6 takes effect only with --set.
    const Case cases[] = {
        { { "--notes", "C1,G1" }, "Default.sfz", nullptr, 0.0f },
        { { "--notes", "C1", "--set", "vel=1" }, "Default.sfz", nullptr, 1.0f },
        { { "--preset", "Trap 808", "--notes", "F1,C2", "--set", "vel=0.35", "--format", "flac" }, "Trap 808.sfz", "Trap 808", 0.35f },
        // Velocity is a playing setting: a preset file leaves it where it is.
        { { "--preset-file", presetFile.getFullPathName(), "--notes", "A#0" }, "Velocity Bass.sfz", nullptr, 0.0f },
        { { "--preset-file", presetFile.getFullPathName(), "--notes", "A#0", "--set", "vel=0.6" }, "Velocity Bass.sfz", nullptr, 0.6f },
    };

    constexpr double sampleRate = 48000.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        out.deleteRecursively();
        auto arguments = c.arguments;
        arguments.add ("--sfz");
        const auto run = renderInto (out, arguments, "1");
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto sfz = out.getChildFile (c.instrument);
        const auto regions = readSfz (sfz);
        ASSERT_FALSE (regions.empty()) << sfz.loadFileAsString();

        for (const auto& sounding : regions)
        {
            SCOPED_TRACE (sounding.text ("sample"));
            EXPECT_EQ (sounding.text ("loop_mode"), "one_shot") << "a note-off leaves the note ringing";

            // A missing off_mode reads as "fast", the SFZ default; "normal" is accepted only with
            // a release of 10 ms or less.
            const auto offMode = sounding.text ("off_mode", "fast");
            EXPECT_TRUE (offMode == "fast" || (offMode == "normal" && sounding.number ("ampeg_release", 0.0) <= 0.01)) << "a cut note stops at once";

            // Every pair of regions is checked, each with itself included, so striking the same
            // key also cuts the note sounding.
            for (const auto& struck : regions)
            {
                const auto offBy = static_cast<int> (sounding.number ("off_by", 0.0));
                // A cut needs the sounding region's off_by to equal the struck region's group (0
                // counts as unset), or polyphony 1 on both.
                const auto cut = (offBy != 0 && offBy == static_cast<int> (struck.number ("group", 0.0)))
                                 || (sounding.number ("polyphony", 0.0) == 1.0 && struck.number ("polyphony", 0.0) == 1.0);
                EXPECT_TRUE (cut) << "a note on " << struck.text ("sample") << " cuts the sounding one";
            }
        }

        // The plug-in's level at each velocity, against the file's level as the
        // sampler plays it at that velocity. Both are measured from 10 ms on:
        // in the plug-in a struck note's onset click sounds during the 0.75 ms
        // fade that ends the note before it, at that note's level (full level
        // on a fresh processor's first note).
        const auto& region = regions.front();
        const auto note = static_cast<int> (region.number ("pitch_keycenter", -1.0));
        // SampleFile reads WAV or FLAC, since the third case writes FLAC.
        const auto reader = SampleFile::createReader (sfz.getParentDirectory().getChildFile (region.text ("sample")));
        ASSERT_NE (reader, nullptr);
        juce::AudioBuffer<float> file (1, static_cast<int> (reader->lengthInSamples));
        reader->read (&file, 0, file.getNumSamples(), 0, true, false);
        // 480 samples, which is 10 ms at 48 kHz; the file's peak is taken only after this point.
        const auto onset = static_cast<int> (0.01 * sampleRate);
        const auto filePeak = static_cast<double> (file.getMagnitude (0, onset, file.getNumSamples() - onset));

        for (const auto velocity : { 1, 40, 100, 127 })
        {
            SCOPED_TRACE ("velocity " + juce::String (velocity));
            // Rendered as the tool renders: 512-sample blocks, offline, with seed 808.
            ProcessorHarness harness (sampleRate, 512);
            harness.processor.setNonRealtime (true);
            harness.processor.seedRandomGenerators (808);

            if (c.preset != nullptr)
            {
                ASSERT_TRUE (PresetParameters::applyFactoryPreset (harness.processor, findFactoryPreset (c.preset)));
            }

            harness.set ("vel", c.velocityAmount);
            auto played = harness.render (static_cast<int> (sampleRate), { { 0, true, note, velocity } });
            played.erase (played.begin(), played.begin() + onset);
            const auto pluginPeak = static_cast<double> (AudioMeasures::peak (played));

            // File peak times the region's level at this velocity must be within 0.02 dB of the
            // plug-in's peak after its first 10 ms.
            EXPECT_NEAR (juce::Decibels::gainToDecibels (filePeak * region.level (velocity)), juce::Decibels::gainToDecibels (pluginPeak), 0.02);
            EXPECT_NEAR (region.level (velocity, true), region.level (velocity), 1.0e-5) << "players that read a curve instead of the tracking agree";
        }
    }
}

// A run into a folder keeps every note of the sound rendered there mapped, as
// its manifest keeps them listed: notes of earlier runs whose files are still
// there, with or without --sfz, and a note rendered again plays the new file.
// Another sound's notes, swept values and deleted files are not mapped.
TEST_F (RenderTool, SfzKeepsTheNotesOfEarlierRuns)
{
    struct Step
    {
        juce::StringArray arguments;
        // A file removed from the folder before this step runs; the removal must succeed.
        const char* deleteFirst = nullptr;
    };

    struct Case
    {
        std::vector<Step> steps;
        const char* instrument;
        std::vector<std::pair<int, const char*>> regions; // root note, sample
    };

    // Cases in order: notes of an earlier run stay mapped with or without --sfz; a deleted C1
    // leaves the map; another preset's notes stay out of Default.sfz and keep their own
    // instrument; sweeps and patterns are never mapped; C1 rendered again as WAV replaces its FLAC
    // while G1 stays FLAC.
    const Case cases[] = {
        { { { { "--notes", "C1,F1", "--sfz" } }, { { "--notes", "G1", "--sfz" } } },
          "Default.sfz",
          { { 36, "Default - C1.wav" }, { 41, "Default - F1.wav" }, { 43, "Default - G1.wav" } } },
        { { { { "--notes", "C1,F1" } }, { { "--notes", "G1", "--sfz" } } },
          "Default.sfz",
          { { 36, "Default - C1.wav" }, { 41, "Default - F1.wav" }, { 43, "Default - G1.wav" } } },
        { { { { "--notes", "C1,F1", "--sfz" } }, { { "--notes", "G1", "--sfz" }, "Default - C1.wav" } },
          "Default.sfz",
          { { 41, "Default - F1.wav" }, { 43, "Default - G1.wav" } } },
        { { { { "--preset", "Trap 808", "--notes", "C1", "--sfz" } }, { { "--notes", "F1", "--sfz" } } },
          "Default.sfz",
          { { 41, "Default - F1.wav" } } },
        { { { { "--preset", "Trap 808", "--notes", "C1", "--sfz" } }, { { "--notes", "F1", "--sfz" } } },
          "Trap 808.sfz",
          { { 36, "Trap 808 - C1.wav" } } },
        { { { { "--sweep", "grit=0,1" } }, { { "--midi", demoPattern.getFullPathName() } }, { { "--notes", "F1", "--sfz" } } },
          "Default.sfz",
          { { 41, "Default - F1.wav" } } },
        { { { { "--notes", "C1,G1", "--format", "flac", "--sfz" } }, { { "--notes", "C1", "--sfz" } } },
          "Default.sfz",
          { { 36, "Default - C1.wav" }, { 43, "Default - G1.flac" } } },
    };

    for (const auto& c : cases)
    {
        out.deleteRecursively();

        for (const auto& step : c.steps)
        {
            SCOPED_TRACE (step.arguments.joinIntoString (" "));

            if (step.deleteFirst != nullptr)
            {
                ASSERT_TRUE (out.getChildFile (step.deleteFirst).deleteFile());
            }

            const auto run = renderInto (out, step.arguments, "0.3");
            ASSERT_EQ (run.exitCode, 0) << run.output;
        }

        const auto sfz = out.getChildFile (c.instrument);
        SCOPED_TRACE (sfz.loadFileAsString());
        const auto regions = readSfz (sfz);
        // Regions are compared in order by root note and sample name, and each sample must still
        // exist.
        ASSERT_EQ (regions.size(), c.regions.size());

        for (size_t r = 0; r < regions.size(); ++r)
        {
            EXPECT_EQ (static_cast<int> (regions[r].number ("pitch_keycenter", -1.0)), c.regions[r].first);
            EXPECT_EQ (regions[r].text ("sample"), c.regions[r].second);
            EXPECT_TRUE (out.getChildFile (regions[r].text ("sample")).existsAsFile());
        }
    }
}

// Every factory preset's one-shot, rendered as the renderer renders it when
// nothing else is asked for (its default key and length limit), dies away
// before the limit: the renderer keeps each tail whole, as the bounce tile
// does with the same limit.
TEST (RenderLength, EveryFactoryPresetDiesAwayWithinTheLimit)
{
    // The tool's default length limit must be at least the bounce tile's ten seconds.
    EXPECT_GE (RenderSettings::longestOneShotSeconds, 10.0) << "at least the bounce tile's ten seconds of before";

    for (const auto& preset : factoryPresets)
    {
        SCOPED_TRACE (preset.name);
        juce::String error;
        // Only --preset is given, so the note and length are the tool's defaults: one note and the
        // full limit.
        const auto options = parseRenderOptions ({ "--preset", preset.name }, error);
        ASSERT_TRUE (options.has_value()) << error;
        ASSERT_EQ (options->notes.size(), 1);
        EXPECT_EQ (options->lengthSeconds, RenderSettings::longestOneShotSeconds);

        const Sound sound { preset.name, findFactoryPreset (preset.name), nullptr, {} };
        // Rendered in-process through Renderer, without starting the tool.
        const auto audio = Renderer (*options).renderNote (sound, options->notes[0]);
        const auto rate = options->sampleRate;
        const auto length = audio.getNumSamples();
        // A render shorter than the limit shows that the tail ended by itself before it could be
        // cut.
        EXPECT_LT (length, static_cast<int> (options->lengthSeconds * rate)) << "cut at the limit";

        // The last 50 ms before the closing 5 ms fade.
        const auto fade = static_cast<int> (0.005 * rate), stretch = static_cast<int> (0.05 * rate);
        // At 48 kHz the fade is 240 samples and the stretch 2400; gainToDecibels reports exact
        // silence as -200 rather than minus infinity.
        ASSERT_GT (length, fade + stretch);
        EXPECT_LT (juce::Decibels::gainToDecibels (audio.getMagnitude (0, length - fade - stretch, stretch), -200.0f), -60.0f) << "ends ringing";
    }
}

// A one-shot from the tool is the note the processor plays, sample for sample,
// up to the closing fade.
TEST_F (RenderTool, OneShotMatchesTheProcessor)
{
    ASSERT_EQ (runTool ({ "--notes", "C1", "--bit-depth", "32f", "--length", "0.5", "--out", out.getFullPathName() }).exitCode, 0);
    const auto facts = readWav (out.getChildFile ("Default - C1.wav"));
    // 0.5 s at the default 48 kHz gives exactly 24000 samples.
    ASSERT_EQ (facts.audio.getNumSamples(), 24000);

    ProcessorHarness harness (48000.0, 512);
    harness.processor.setNonRealtime (true);
    // Offline with seed 808, the same settings the tool uses, so both renders can match bit for
    // bit.
    harness.processor.seedRandomGenerators (808);
    const auto direct = harness.render (24000, { { 0, true, 36 } });

    // The tool's closing fade takes the last 240 samples (5 ms at 48 kHz), where the two are
    // allowed to differ.
    const auto fadeStart = 24000 - 240;

    for (int i = 0; i < fadeStart; ++i)
        ASSERT_EQ (facts.audio.getSample (0, i), direct[static_cast<size_t> (i)]) << "sample " << i;
}

// The pitch measurement behind the pictures reads a held note's pitch to a
// few cents, at either common rate and in the bass where 808s sit.
TEST (PitchTrack, ReadsANotesPitchWithinAFewCents)
{
    struct Case
    {
        int note;
        double sampleRate;
        double hz;
    };

    const Case cases[] = {
        { 36, 48000.0, 32.703 }, // C1
        { 43, 48000.0, 48.999 }, // G1
        { 55, 48000.0, 97.999 }, // G2
        { 45, 44100.0, 55.0 },   // A1
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.note) + " at " + juce::String (c.sampleRate));
        ProcessorHarness harness (c.sampleRate, 512);
        const auto rendered = harness.render (static_cast<int> (c.sampleRate), { { 0, true, c.note } });

        juce::AudioBuffer<float> audio (1, static_cast<int> (rendered.size()));
        audio.copyFrom (0, 0, rendered.data(), audio.getNumSamples());
        const auto track = PitchTrack::measure (audio, c.sampleRate);

        // Between 0.35 s and 0.75 s the median must be within 3 cents of the note and every single
        // point within 5.
        EXPECT_NEAR (cents (medianPitch (track, 0.35, 0.75), c.hz), 0.0, 3.0);

        for (const auto& point : track)
        {
            if (point.seconds >= 0.35 && point.seconds <= 0.75)
            {
                ASSERT_NEAR (cents (point.hz, c.hz), 0.0, 5.0) << point.seconds << " s";
            }
        }
    }

    juce::AudioBuffer<float> silence (1, 48000);
    silence.clear();
    const auto silentTrack = PitchTrack::measure (silence, 48000.0);
    // Silence still yields points, and each one reports 0 Hz.
    EXPECT_FALSE (silentTrack.empty());

    for (const auto& point : silentTrack)
        EXPECT_EQ (point.hz, 0.0f) << "silence has no pitch";
}

// The sweep of a pitch control draws the pitch under waveform and spectrum:
// Pitch Amt at 1 starts far above the note and drops to it, at 0 it stays.
TEST_F (RenderTool, PitchControlSweepsShowThePitch)
{
    const auto run = runTool ({ "--sweep", "pamt=0,1", "--length", "1", "--out", out.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto flat = readWav (out.getChildFile ("Default - C1 - pamt 0.wav"));
    const auto dropping = readWav (out.getChildFile ("Default - C1 - pamt 1.wav"));
    const auto flatTrack = PitchTrack::measure (flat.audio, flat.sampleRate);
    const auto droppingTrack = PitchTrack::measure (dropping.audio, dropping.sampleRate);

    // Here the drop falls about 27 cents every 5 ms.
    EXPECT_NEAR (cents (medianPitch (droppingTrack, 0.07, 0.09), 32.703 * 1.6), 0.0, 60.0) << "0.6 of the way down the drop";
    EXPECT_NEAR (cents (medianPitch (droppingTrack, 0.4, 0.6), 32.703), 0.0, 3.0);
    EXPECT_NEAR (cents (medianPitch (flatTrack, 0.07, 0.09), 32.703), 0.0, 10.0);

    const auto picture = juce::ImageFileFormat::loadFrom (out.getChildFile ("pamt.png"));
    ASSERT_TRUE (picture.isValid());
    // 30 + 22 + 3 × 130 + 5 × 10 = 492 px: a pitch row is added under waveform and spectrum, while
    // grit's picture below, with two rows, is 352 px.
    EXPECT_EQ (picture.getHeight(), 30 + 22 + 3 * 130 + 5 * 10) << "three rows of plots";
    const auto flatTop = topOfPitchLine (picture, 0), droppingTop = topOfPitchLine (picture, 1);
    ASSERT_GT (flatTop, 0);
    ASSERT_GT (droppingTop, 0);
    // The dropping column's line must reach at least 20 px higher than the steady one.
    EXPECT_LT (droppingTop + 20, flatTop) << "the drop starts well above the steady note";

    // Slide and Bend Range play a line on the note: the slide glides between
    // the note and the fourth above, the wheel bends by the range.
    ASSERT_EQ (runTool ({ "--sweep", "slide=0,0.2", "--out", out.getFullPathName() }).exitCode, 0);
    const auto sliding = readWav (out.getChildFile ("Default - C1 line - slide 0.2.wav"));
    const auto slideTrack = PitchTrack::measure (sliding.audio, sliding.sampleRate);
    // 0.35 s to 0.37 s is mid-slide, more than 50 cents away from both C1 (32.703 Hz) and the
    // fourth above, F1 (43.654 Hz).
    const auto halfway = medianPitch (slideTrack, 0.35, 0.37);
    EXPECT_GT (cents (halfway, 32.703), 50.0) << halfway << " Hz";
    EXPECT_LT (cents (halfway, 43.654), -50.0) << halfway << " Hz";
    EXPECT_NEAR (cents (medianPitch (slideTrack, 0.53, 0.58), 43.654), 0.0, 20.0);

    ASSERT_EQ (runTool ({ "--sweep", "bend=0,12", "--out", out.getFullPathName() }).exitCode, 0);
    const auto bent = readWav (out.getChildFile ("Default - C1 line - bend 12.wav"));
    const auto straight = readWav (out.getChildFile ("Default - C1 line - bend 0.wav"));
    // A bend range of 12 raises the line an octave, to 65.406 Hz; a range of 0 leaves it at C1.
    EXPECT_NEAR (cents (medianPitch (PitchTrack::measure (bent.audio, bent.sampleRate), 1.35, 1.45), 65.406), 0.0, 20.0);
    EXPECT_NEAR (cents (medianPitch (PitchTrack::measure (straight.audio, straight.sampleRate), 1.35, 1.45), 32.703), 0.0, 20.0);
    EXPECT_EQ (juce::ImageFileFormat::loadFrom (out.getChildFile ("bend.png")).getHeight(), 30 + 22 + 3 * 130 + 5 * 10);

    // A control that leaves the pitch alone keeps its two rows.
    ASSERT_EQ (runTool ({ "--sweep", "grit=0,1", "--length", "0.5", "--out", out.getFullPathName() }).exitCode, 0);
    EXPECT_EQ (juce::ImageFileFormat::loadFrom (out.getChildFile ("grit.png")).getHeight(), 30 + 22 + 2 * 130 + 4 * 10);
}

// A second run into a folder keeps the first run's rows in the manifest and
// its waveforms in the overview; a file written again has one row, the new one.
TEST_F (RenderTool, RunsIntoOneFolderAddToItsManifest)
{
    // Manifest lines with the header first, so two notes give three rows.
    const auto rows = [this]
    {
        juce::StringArray lines;
        lines.addLines (out.getChildFile ("manifest.csv").loadFileAsString().trimEnd());
        return lines;
    };

    const auto cellDrawn = [this] (int cell)
    {
        const auto overview = juce::ImageFileFormat::loadFrom (out.getChildFile ("overview.png"));
        // Overview cells are 310 px apart from x = 10; a pixel brighter than 0.08 at y = 60 means
        // the cell holds a waveform.
        return overview.isValid() && overview.getPixelAt (10 + cell * 310 + 5, 60).getBrightness() > 0.08f;
    };

    ASSERT_EQ (runTool ({ "--notes", "C1,F1", "--length", "0.5", "--out", out.getFullPathName() }).exitCode, 0);
    EXPECT_EQ (rows().size(), 3);
    EXPECT_TRUE (cellDrawn (1));
    EXPECT_FALSE (cellDrawn (2));

    const auto second = runTool ({ "--midi", demoPattern.getFullPathName(), "--length", "0.5", "--out", out.getFullPathName() });
    ASSERT_EQ (second.exitCode, 0);
    // The second run reports the two earlier files it kept.
    EXPECT_TRUE (second.output.contains ("(also 2 files from earlier runs)")) << second.output;
    ASSERT_EQ (rows().size(), 4);
    EXPECT_TRUE (rows()[1].startsWith ("Default,C1,Default - C1.wav,"));
    EXPECT_TRUE (rows()[2].startsWith ("Default,F1,Default - F1.wav,"));
    EXPECT_TRUE (rows()[3].startsWith ("Default,808-pattern,Default - 808-pattern.wav,"));
    EXPECT_TRUE (cellDrawn (2));

    // Written again, F1 keeps one row; a WAV file deleted by hand leaves the listing.
    out.getChildFile ("Default - C1.wav").deleteFile();
    // F1 written again moves to the end with a single row, and C1, deleted by hand, leaves the
    // listing, so cell 2 is empty again.
    ASSERT_EQ (runTool ({ "--notes", "F1", "--set", "gain=2", "--length", "0.5", "--out", out.getFullPathName() }).exitCode, 0);
    ASSERT_EQ (rows().size(), 3);
    EXPECT_TRUE (rows()[1].startsWith ("Default,808-pattern,"));
    EXPECT_TRUE (rows()[2].startsWith ("Default,F1,"));
    EXPECT_FALSE (cellDrawn (2));

    // A manifest of something else is replaced, not read.
    out.getChildFile ("manifest.csv").replaceWithText ("name,size\n\"Default - F1.wav\",3\n");
    // A manifest without the tool's columns is replaced, leaving the header and G1's row.
    ASSERT_EQ (runTool ({ "--notes", "G1", "--length", "0.5", "--out", out.getFullPathName() }).exitCode, 0);
    EXPECT_EQ (rows().size(), 2);
}
