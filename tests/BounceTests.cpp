#include "DecodedSamples.h"
#include "ProcessorHarness.h"
#include "TestSupport.h"
#include "bounce/BounceEngine.h"
#include "editor/BounceTile.h"
#include "platform/BounceFolder.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetParameters.h"

#include <gtest/gtest.h>

#if JUCE_LINUX
    #include <csignal>
    #include <sys/resource.h>
#endif

// The window's bounce: the renderer's very bytes for the sound as it is set,
// made in memory and written whole or not at all where it is asked for (the
// user's own bounce folder, or a file the user chose).
namespace
{
juce::MemoryBlock contentsOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

int runRenderer (const juce::StringArray& arguments, juce::String& output)
{
    juce::StringArray command { BRUMORA_RENDER_PATH };
    command.addArray (arguments);
    juce::ChildProcess process;

    if (! process.start (command))
        return -1;

    output = process.readAllProcessOutput();
    process.waitForProcessToFinish (120000);
    return static_cast<int> (process.getExitCode());
}

// The files directly in a folder, names only.
juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (file.getFileName());

    names.sort (false);
    return names;
}
} // namespace

TEST (Bounce, BytesEqualTheRenderersForTheSameSettings)
{
    struct Case
    {
        const char* preset; // a factory preset, or none for the default sound
        std::vector<std::pair<const char*, float>> settings;
        int note;
        double sampleRate;
        SampleFile::Format format;
        const char* fileName;
    };

    const Case cases[] = {
        { nullptr, {}, 36, 48000.0, SampleFile::Format::wav, "Default - C1.wav" },
        { "Trap 808", { { "tune", -5.0f }, { "fine", 30.0f } }, 43, 44100.0, SampleFile::Format::wav, "Trap 808 - G1.wav" },
        { "Hard 808", { { "grit", 0.6f } }, 42, 96000.0, SampleFile::Format::wav, "Hard 808 - F#1.wav" },
        { "Drill 808", { { "tune", 7.0f } }, 31, 48000.0, SampleFile::Format::flac, "Drill 808 - G0.flac" },
        // The longest tail in the library: the tile and the renderer's default let it die away alike.
        { "Endless Sustain", {}, 36, 48000.0, SampleFile::Format::wav, "Endless Sustain - C1.wav" },
    };

    juce::TemporaryFile folder;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileName);

        const auto bounces = folder.getFile().getChildFile ("bounces"), renders = folder.getFile().getChildFile ("renders");
        ProcessorHarness harness (c.sampleRate, 256);
        juce::StringArray arguments { "--notes", juce::MidiMessage::getMidiNoteName (c.note, true, true, 3), "--sample-rate", juce::String (c.sampleRate), "--format",
                                      c.format == SampleFile::Format::flac ? "flac" : "wav", "--out", renders.getFullPathName() };

        if (c.preset != nullptr)
        {
            ASSERT_TRUE (PresetParameters::applyFactoryPreset (harness.processor, findFactoryPreset (c.preset)));
            harness.processor.setCurrentPresetName (c.preset);
            arguments.addArray ({ "--preset", c.preset });
        }

        for (const auto& [id, value] : c.settings)
        {
            harness.set (id, value);
            arguments.addArray ({ "--set", juce::String (id) + "=" + juce::String (value) });
        }

        // The playing instance goes on playing meanwhile: the bounce has an engine of its own.
        harness.render (4096, { { 0, true, 40 } });

        BounceEngine engine;
        auto request = BounceEngine::requestFor (harness.processor, c.note);
        request.format = c.format;
        ASSERT_TRUE (engine.start (request));
        harness.render (48000, { { 100, true, 45 } });
        ASSERT_TRUE (engine.waitUntilDone (60000));
        ASSERT_EQ (engine.getState(), BounceEngine::State::done) << engine.getError();
        EXPECT_EQ (BounceTile::fileNameFor (request), c.fileName) << "the tile names its file as the renderer does";
        EXPECT_GT (engine.getAudio().getNumSamples(), static_cast<int> (c.sampleRate / 2));
        EXPECT_FALSE (bounces.exists()) << "nothing written before it is asked for";
        ASSERT_TRUE (engine.writeTo (bounces.getChildFile (c.fileName)).wasOk());

        juce::String output;
        ASSERT_EQ (runRenderer (arguments, output), 0) << output;

        const auto bounced = contentsOf (bounces.getChildFile (c.fileName));
        EXPECT_GT (bounced.getSize(), 10000u);
        EXPECT_TRUE (bounced == contentsOf (renders.getChildFile (c.fileName))) << "the renderer's bytes";

        bounces.deleteRecursively();
        renders.deleteRecursively();
    }
}

// A FLAC bounce holds the very samples of the WAV bounce of the same sound, at
// either depth, and is smaller.
TEST (Bounce, FlacDecodesToTheSamplesOfTheWav)
{
    struct Case
    {
        const char* preset; // a factory preset, or none for the default sound
        int note;
        double sampleRate;
        int bitDepth;
    };

    const Case cases[] = {
        { nullptr, 36, 48000.0, 24 },
        { "Hard 808", 43, 44100.0, 16 },
    };

    juce::TemporaryFile folder;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.preset != nullptr ? c.preset : "Default");
        ProcessorHarness harness (c.sampleRate, 256);

        if (c.preset != nullptr)
        {
            ASSERT_TRUE (PresetParameters::applyFactoryPreset (harness.processor, findFactoryPreset (c.preset)));
            harness.processor.setCurrentPresetName (c.preset);
        }

        juce::File files[2];

        for (const auto format : { SampleFile::Format::wav, SampleFile::Format::flac })
        {
            BounceEngine engine;
            auto request = BounceEngine::requestFor (harness.processor, c.note);
            request.format = format;
            request.bitDepth = c.bitDepth;
            ASSERT_TRUE (engine.start (request));
            ASSERT_TRUE (engine.waitUntilDone (60000));
            ASSERT_EQ (engine.getState(), BounceEngine::State::done) << engine.getError();
            auto& file = files[format == SampleFile::Format::flac ? 1 : 0];
            file = folder.getFile().getChildFile (BounceTile::fileNameFor (request));
            ASSERT_TRUE (engine.writeTo (file).wasOk());
        }

        EXPECT_EQ (files[1].getFileExtension(), ".flac");
        int wavBits = 0, flacBits = 0;
        const auto wav = decodedSamples (files[0], wavBits);
        const auto flac = decodedSamples (files[1], flacBits);
        EXPECT_EQ (wavBits, c.bitDepth);
        EXPECT_EQ (flacBits, c.bitDepth);
        ASSERT_GT (wav.size(), 1000u);
        ASSERT_EQ (flac.size(), wav.size());
        EXPECT_TRUE (flac == wav);
        EXPECT_LT (files[1].getSize(), files[0].getSize()) << "compressed";
        folder.getFile().deleteRecursively();
    }
}

// A bounce that cannot be written says why and leaves nothing half-done: no
// file under the bounce's name and no temporary file beside it.
TEST (Bounce, WriteFailuresLeaveNoPartialFile)
{
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto blocker = folder.getFile().getChildFile ("a file");
    ASSERT_TRUE (blocker.replaceWithText ("where the folder should go"));
    const auto taken = folder.getFile().getChildFile ("taken");
    ASSERT_TRUE (taken.getChildFile ("Default - C1.wav").createDirectory());
    ASSERT_TRUE (taken.getChildFile ("Default - C1.wav").getChildFile ("inside").replaceWithText ("x"));

    struct Case
    {
        const char* what;
        juce::File folder;
        bool diskFull;
        const char* message;
        juce::StringArray leftInFolder;
    };

    const Case cases[] = {
        { "folder cannot be made", blocker.getChildFile ("Bounces"), false, "Cannot make the folder", {} },
        { "name taken by a folder", taken, false, "Cannot write", { "Default - C1.wav" } },
#if JUCE_LINUX
        { "disk full", folder.getFile().getChildFile ("full"), true, "Cannot write", {} },
#endif
    };

    ProcessorHarness harness;
    BounceEngine engine;
    ASSERT_TRUE (engine.start (BounceEngine::requestFor (harness.processor, 36)));
    ASSERT_TRUE (engine.waitUntilDone (60000));
    ASSERT_EQ (engine.getState(), BounceEngine::State::done) << engine.getError();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

#if JUCE_LINUX
        // A file may grow to 64 kB only, as on a disk with that much room left.
        rlimit previous {};
        getrlimit (RLIMIT_FSIZE, &previous);
        const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);

        if (c.diskFull)
        {
            rlimit small = previous;
            small.rlim_cur = 64 * 1024;
            setrlimit (RLIMIT_FSIZE, &small);
        }
#endif

        const auto written = engine.writeTo (c.folder.getChildFile ("Default - C1.wav"));

#if JUCE_LINUX
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
#endif

        EXPECT_TRUE (written.failed());
        EXPECT_TRUE (written.getErrorMessage().startsWith (c.message)) << written.getErrorMessage();
        EXPECT_EQ (namesIn (c.folder), c.leftInFolder);
    }

    EXPECT_TRUE (blocker.existsAsFile());
    EXPECT_TRUE (taken.getChildFile ("Default - C1.wav").getChildFile ("inside").existsAsFile());
}

// One bounce at a time; a bounce still running when it is stopped, or when
// its window closes, stops within a block and leaves nothing to write.
TEST (Bounce, OneAtATimeAndStopsWhenClosed)
{
    juce::TemporaryFile folder;
    ProcessorHarness harness (192000.0);
    harness.set ("sust", 1.0f);
    auto request = BounceEngine::requestFor (harness.processor, 36);
    EXPECT_EQ (request.sampleRate, 192000.0);

    {
        BounceEngine engine;
        ASSERT_TRUE (engine.start (request));
        EXPECT_FALSE (engine.start (request));
        EXPECT_EQ (engine.getState(), BounceEngine::State::rendering);

        engine.stop();
        EXPECT_EQ (engine.getState(), BounceEngine::State::failed);
        EXPECT_EQ (engine.getError(), "Bounce stopped");
        EXPECT_TRUE (engine.writeTo (folder.getFile().getChildFile ("Default - C1.wav")).failed());

        ASSERT_TRUE (engine.start (request)) << "a stopped bounce makes way for the next";
        EXPECT_EQ (engine.getState(), BounceEngine::State::rendering);
    }

    EXPECT_FALSE (folder.getFile().exists()) << "nothing written by a stopped bounce";
}

// The bounce folder is the user's own: the music folder the XDG user
// directories name, Brumora/Bounces inside it.
TEST (Bounce, FolderFollowsTheUsersMusicFolder)
{
    const juce::File home ("/home/producer");

    struct Case
    {
        const char* userDirs;
        const char* music; // nothing when the file names no usable folder
    };

    const Case cases[] = {
        { "XDG_MUSIC_DIR=\"$HOME/Musik\"\n", "/home/producer/Musik" },
        { "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_MUSIC_DIR=\"/data/audio\"\n", "/data/audio" },
        { "XDG_MUSIC_DIR=\"$HOME/Music\"\nXDG_MUSIC_DIR=\"$HOME/Tracks\"\n", "/home/producer/Tracks" },
        { "XDG_MUSIC_DIR=\"Music\"\n", nullptr },
        { "XDG_MUSICX_DIR=\"/elsewhere\"\n", nullptr },
        { "", nullptr },
    };

#if JUCE_WINDOWS
    juce::ignoreUnused (home, cases);
    EXPECT_TRUE (BounceFolder::defaultFolder().getFullPathName().endsWith ("\\Documents\\Brumora\\Bounces")) << BounceFolder::defaultFolder().getFullPathName();
#else
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.userDirs);
        EXPECT_EQ (BounceFolder::musicFolderFrom (c.userDirs, home), c.music != nullptr ? juce::File (c.music) : juce::File());
    }
#endif

#if JUCE_LINUX
    // The test program's private home: its config folder's user-dirs file, or ~/Music.
    const auto configHome = juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}));
    const auto userDirs = configHome.getChildFile ("user-dirs.dirs");
    const auto privateHome = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    ASSERT_NE (privateHome, TestSupport::usersHome());

    juce::TemporaryFile music;
    ASSERT_TRUE (music.getFile().createDirectory());
    ASSERT_TRUE (configHome.createDirectory());
    ASSERT_TRUE (userDirs.replaceWithText ("XDG_MUSIC_DIR=\"" + music.getFile().getFullPathName() + "\"\n"));
    EXPECT_EQ (BounceFolder::defaultFolder(), music.getFile().getChildFile ("Brumora/Bounces"));

    userDirs.deleteFile();
    EXPECT_EQ (BounceFolder::defaultFolder(), privateHome.getChildFile ("Music/Brumora/Bounces"));
#endif
}
