#include "EditorSupport.h"
#include "ProcessorHarness.h"
#include "TestSupport.h"
#include "bounce/SampleFile.h"
#include "editor/BrumoraAudioProcessorEditor.h"
#include "editor/ReadoutText.h"

#include <gtest/gtest.h>

// The window's drag tile driven as a producer drives it: press to bounce,
// drag the file out, click for the menu.
namespace
{
using EditorSupport::highlight;
using EditorSupport::openEditor;

// A mouse event on the tile at x, pressed at pressX.
juce::MouseEvent mouseAt (juce::Component& tile, float x, float pressX, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, 12.0f }, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, &tile, &tile, now, { pressX, 12.0f }, now, 1, dragged);
}

// Runs the message loop until the condition holds or ten seconds pass.
bool runUntil (const std::function<bool()>& condition)
{
    for (int i = 0; i < 1000 && ! condition(); ++i)
        TestSupport::runMessageLoopFor (10);

    return condition();
}

// A menu item by its text, searched through the submenus; nullptr when none has it.
const juce::PopupMenu::Item* itemOf (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
        if (items.getItem().text == text)
            return &items.getItem();

    return nullptr;
}

// A menu item's action by its text; none when no item has it.
std::function<void()> actionOf (const juce::PopupMenu& menu, const juce::String& text)
{
    const auto* item = itemOf (menu, text);
    return item != nullptr ? item->action : std::function<void()> {};
}

struct TileInWindow
{
    ProcessorHarness harness;
    std::unique_ptr<BrumoraAudioProcessorEditor> editor = openEditor (harness.processor);
    BounceTile& tile = editor->bounceTile;
    juce::TemporaryFile folder;
    juce::StringArray dragged;
    juce::File revealed, saveTarget;
    std::optional<juce::PopupMenu> menu;

    TileInWindow()
    {
        tile.setFolder (folder.getFile().getChildFile ("Bounces"));
        tile.startFileDrag = [this] (const juce::StringArray& files)
        {
            dragged = files;
            return true;
        };
        tile.revealFile = [this] (const juce::File& file)
        {
            revealed = file;
        };
        tile.chooseSaveTarget = [this] (std::function<void (const juce::File&)> chosen)
        {
            chosen (saveTarget);
        };
        tile.showMenu = [this] (juce::PopupMenu shown)
        {
            menu = std::move (shown);
        };
    }

    void press() { tile.mouseDown (mouseAt (tile, 100.0f, 100.0f, false)); }
    void drag() { tile.mouseDrag (mouseAt (tile, 130.0f, 100.0f, true)); }
    void release (bool afterDrag) { tile.mouseUp (mouseAt (tile, afterDrag ? 130.0f : 100.0f, 100.0f, afterDrag)); }

    // A press, a drag and the release, once the drag has handed over its file.
    bool dragOut()
    {
        dragged.clear();
        press();
        drag();
        const auto handedOver = runUntil ([this]
                                          {
                                              return ! dragged.isEmpty();
                                          });
        release (true);
        return handedOver;
    }
};

// Every file and folder below a folder, with its size and the time it was
// written: two listings are equal only if nothing there was written, added
// or removed.
juce::String listing (const juce::File& folder)
{
    juce::StringArray entries;

    if (! folder.isDirectory())
        return "(no folder)";

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        entries.add (entry.getFile().getRelativePathFrom (folder) + " " + juce::String (entry.getFileSize()) + " "
                     + juce::String (entry.getModificationTime().toMilliseconds()));

    entries.sort (false);
    return entries.joinIntoString ("\n");
}

// The system's temporary folder, moved to a fresh folder of its own while it
// lives (where the system takes it from the environment).
struct ScopedTemporaryFolder
{
    ScopedTemporaryFolder()
    {
        EXPECT_TRUE (place.createDirectory());
#if ! JUCE_WINDOWS
        setenv ("TMPDIR", place.getFullPathName().toRawUTF8(), 1);
        EXPECT_EQ (juce::File::getSpecialLocation (juce::File::tempDirectory), place);
#endif
    }

    ~ScopedTemporaryFolder()
    {
#if ! JUCE_WINDOWS
        if (previous.isNotEmpty())
            setenv ("TMPDIR", previous.toRawUTF8(), 1);
        else
            unsetenv ("TMPDIR");
#endif
        place.deleteRecursively();
    }

    const juce::String previous = juce::SystemStats::getEnvironmentVariable ("TMPDIR", {});
    const juce::File place = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("brumora-temporary-place", {}, false);
};
} // namespace

TEST (BounceTile, PressBouncesTheLastKeyAndADragHandsOverTheFile)
{
    TileInWindow window;
    window.harness.render (4096, { { 0, true, 43 }, { 2048, false, 43 } });
    EXPECT_EQ (window.tile.getNoteToBounce(), 43) << "G1, the host's note";

    window.press();
    EXPECT_EQ (window.tile.getEngine().getState(), BounceEngine::State::rendering);
    window.drag();
    ASSERT_TRUE (runUntil ([&]
                           {
                               return ! window.dragged.isEmpty();
                           }));
    window.release (true);

    const auto file = window.folder.getFile().getChildFile ("Bounces/Default - G1.wav");
    EXPECT_EQ (window.dragged, juce::StringArray (file.getFullPathName()));
    EXPECT_FALSE (window.menu.has_value()) << "a drag opens no menu";

    const auto reader = SampleFile::createReader (file);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    EXPECT_EQ (reader->bitsPerSample, 24u);
    EXPECT_EQ (reader->metadataValues.getValue ("MidiUnityNote", ""), "43");
    EXPECT_EQ (window.tile.getStatusText(), "Default - G1.wav");

    // The same sound again is the same file: the drag starts at once.
    const auto written = file.getLastModificationTime();
    window.dragged.clear();
    window.press();
    window.drag();
    EXPECT_EQ (window.dragged, juce::StringArray (file.getFullPathName()));
    window.release (true);
    EXPECT_EQ (file.getLastModificationTime(), written);

    // A key chosen on the tile, in FLAC.
    window.tile.setChosenNote (31);
    window.tile.setFormat (SampleFile::Format::flac);
    ASSERT_TRUE (window.dragOut());
    EXPECT_EQ (window.dragged, juce::StringArray (window.folder.getFile().getChildFile ("Bounces/Default - G0.flac").getFullPathName()));
    EXPECT_TRUE (window.folder.getFile().getChildFile ("Bounces/Default - G0.flac").existsAsFile());

    TestSupport::runMessageLoopFor (50);
    TestSupport::savePicture (window.editor->createComponentSnapshot (window.editor->getLocalBounds()), "bounce-tile");
}

TEST (BounceTile, ClickOffersSaveAsShowFolderKeyAndFormat)
{
    TileInWindow window;
    window.press();
    window.release (false);
    ASSERT_TRUE (window.menu.has_value());

    for (const auto* text : { "Save as...", "Show folder", "Last played key", "C1", "B3", "WAV 24-bit", "FLAC 24-bit" })
        EXPECT_TRUE (actionOf (*window.menu, text) != nullptr) << text;

    const auto* flac = itemOf (*window.menu, "FLAC 24-bit");
    ASSERT_NE (flac, nullptr);
    EXPECT_TRUE (flac->isEnabled) << "FLAC on every system";

    // Save as writes the bounce, the very file a drag hands over; Show
    // folder shows the folder, then the file a drag wrote there.
    window.saveTarget = window.folder.getFile().getChildFile ("elsewhere/my 808.wav");
    ASSERT_TRUE (window.saveTarget.getParentDirectory().createDirectory());
    actionOf (*window.menu, "Save as...")();
    EXPECT_FALSE (window.tile.getFolder().exists()) << "a save writes only where it is asked to";

    actionOf (*window.menu, "Show folder")();
    EXPECT_EQ (window.revealed, window.tile.getFolder());

    ASSERT_TRUE (window.dragOut());
    juce::MemoryBlock saved, bounced;
    window.saveTarget.loadFileAsData (saved);
    window.tile.getDraggedFile().loadFileAsData (bounced);
    EXPECT_GT (saved.getSize(), 10000u);
    EXPECT_EQ (saved, bounced);

    actionOf (*window.menu, "Show folder")();
    EXPECT_EQ (window.revealed, window.tile.getFolder().getChildFile ("Default - C1.wav"));

    // A key from the menu, then back to the last played one.
    actionOf (*window.menu, "D#1")();
    EXPECT_EQ (window.tile.getNoteToBounce(), 39);
    actionOf (*window.menu, "Last played key")();
    EXPECT_EQ (window.tile.getNoteToBounce(), 36) << "C1 before any key";

    // A target that cannot be written says so on the tile.
    window.saveTarget = window.folder.getFile().getChildFile ("no such folder/my 808.wav");
    actionOf (*window.menu, "Save as...")();
    EXPECT_TRUE (window.tile.getStatusText().startsWith ("Could not save")) << window.tile.getStatusText();
    EXPECT_FALSE (window.saveTarget.exists());
}

// A long bounce shows its progress once it has taken 100 ms; one that cannot
// be written says why on the tile and drags nothing.
TEST (BounceTile, ShowsProgressAndErrors)
{
    // Every bounce waits between its blocks until released; the hold outlives
    // the window, so no bounce is running when it goes.
    struct Hold
    {
        juce::WaitableEvent released { true };
        Hold()
        {
            BounceEngine::blockSeam = [this]
            {
                released.wait (10000);
            };
        }
        ~Hold() { BounceEngine::blockSeam = nullptr; }
    } hold;

    TileInWindow window;
    window.press();
    window.drag();
    ASSERT_TRUE (runUntil ([&]
                           {
                               return window.tile.isShowingProgress();
                           }));
    EXPECT_TRUE (window.tile.getStatusText().startsWith ("Bouncing ")) << window.tile.getStatusText();
    hold.released.signal();
    ASSERT_TRUE (runUntil ([&]
                           {
                               return ! window.dragged.isEmpty();
                           }));
    window.release (true);
    EXPECT_FALSE (window.tile.isShowingProgress());

    const auto blocker = window.folder.getFile().getChildFile ("a file");
    ASSERT_TRUE (window.folder.getFile().createDirectory());
    ASSERT_TRUE (blocker.replaceWithText ("where the folder should go"));
    window.tile.setFolder (blocker.getChildFile ("Bounces"));
    window.dragged.clear();
    window.press();
    window.drag();
    ASSERT_TRUE (runUntil ([&]
                           {
                               return window.tile.getStatusText().startsWith ("Cannot");
                           }));
    window.release (true);
    EXPECT_TRUE (window.tile.getStatusText().startsWith ("Cannot make the folder")) << window.tile.getStatusText();
    EXPECT_TRUE (window.dragged.isEmpty());
}

namespace
{
// Slows the bounces down (see SlowBounces below).
std::atomic<bool> slow { false };
} // namespace

// A click without a drag writes nothing anywhere: not into the bounce folder
// (there or not yet made, holding an earlier bounce under the same name), not
// into the system's temporary folder, whatever the menu is used for after it,
// short of a save. A drag afterwards still hands over the bounce it asks for.
TEST (BounceTile, ClickWithoutADragWritesNothing)
{
    struct Case
    {
        const char* what;
        bool folderThere; // the bounce folder holds an earlier "Default - C1.wav"
        std::function<void (TileInWindow&)> click;
        const char* draggedName; // what a drag then writes
    };

    const auto click = [] (TileInWindow& window)
    {
        window.press();
        window.release (false);
    };

    const Case cases[] = {
        { "a plain click", true, click, "Default - C1.wav" },
        { "a plain click, no folder yet", false, click, "Default - C1.wav" },
        { "a press that moves less than a drag", true,
          [] (TileInWindow& window)
          {
              window.press();
              window.tile.mouseDrag (mouseAt (window.tile, 102.0f, 100.0f, true));
              window.tile.mouseUp (mouseAt (window.tile, 102.0f, 100.0f, true));
          },
          "Default - C1.wav" },
        { "a click, then a key and a format from the menu, then a click", false,
          [click] (TileInWindow& window)
          {
              click (window);
              ASSERT_TRUE (window.menu.has_value());
              actionOf (*window.menu, "D#1")();
              actionOf (*window.menu, "FLAC 24-bit")();
              click (window);
          },
          "Default - D#1.flac" },
        { "a click, then Save as... cancelled", true,
          [click] (TileInWindow& window)
          {
              window.tile.chooseSaveTarget = [] (std::function<void (const juce::File&)>) {};
              click (window);
              ASSERT_TRUE (window.menu.has_value());
              actionOf (*window.menu, "Save as...")();
          },
          "Default - C1.wav" },
        { "a click while the bounce of another sound still runs", true,
          [click] (TileInWindow& window)
          {
              slow = true;
              click (window);
              EXPECT_EQ (window.tile.getEngine().getState(), BounceEngine::State::rendering);
              window.harness.set ("sub", 2.0f);
              slow = false;
              click (window);
          },
          "Default - C1.wav" },
    };

    // While slow is set, a bounce takes a millisecond a block, so that a
    // second click finds it still running. Set before any window and removed
    // after the last, so no bounce runs while it changes.
    struct SlowBounces
    {
        SlowBounces()
        {
            BounceEngine::blockSeam = []
            {
                if (slow)
                    juce::Thread::sleep (1);
            };
        }
        ~SlowBounces() { BounceEngine::blockSeam = nullptr; }
    } slowBounces;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TileInWindow window;
        const ScopedTemporaryFolder temporary;
        const auto bounces = window.tile.getFolder();
        const auto earlier = bounces.getChildFile ("Default - C1.wav");

        if (c.folderThere)
        {
            ASSERT_TRUE (bounces.createDirectory());
            ASSERT_TRUE (earlier.replaceWithText ("an earlier bounce"));
        }

        const auto folderBefore = listing (bounces), temporaryBefore = listing (temporary.place);

        c.click (window);
        ASSERT_TRUE (window.tile.getEngine().waitUntilDone (30000));
        TestSupport::runMessageLoopFor (100);
        EXPECT_EQ (window.tile.getEngine().getState(), BounceEngine::State::done);
        EXPECT_FALSE (window.tile.isShowingProgress());
        EXPECT_TRUE (window.dragged.isEmpty());

        EXPECT_EQ (listing (bounces), folderBefore);
        EXPECT_EQ (listing (temporary.place), temporaryBefore);

        // The drag writes the bounce the click made, at once.
        const auto bounced = window.tile.getEngine().getAudio().getNumSamples();
        window.press();
        window.drag();
        EXPECT_EQ (window.dragged, juce::StringArray (bounces.getChildFile (c.draggedName).getFullPathName())) << "handed over as the drag starts";
        window.release (true);
        EXPECT_EQ (window.tile.getEngine().getAudio().getNumSamples(), bounced) << "no second bounce";
        EXPECT_GT (bounces.getChildFile (c.draggedName).getSize(), 10000);
        EXPECT_EQ (listing (temporary.place), temporaryBefore);
    }
}

// The tile bounces the key the producer played last, from the host or on
// the window's keyboard, never a note the window played by itself: hovering
// over a preset or choosing one auditions it, a restart repeats a note, and
// none of them moves the tile's key. Its label, its menu and its file name
// call the key by the name the renderer gives it.
TEST (BounceTile, BouncesTheLastPlayedKeyNotAnAudition)
{
    struct Case
    {
        const char* what;
        int playedFirst; // a host note played before, or -1
        std::function<void (BrumoraAudioProcessorEditor&)> audition;
    };

    const auto hover = [] (BrumoraAudioProcessorEditor& editor)
    {
        highlight (*editor.presets.presetPreviewLookAndFeel, "Trap 808");
    };
    const auto choose = [] (BrumoraAudioProcessorEditor& editor)
    {
        editor.presets.factoryPresetBox.setSelectedId (6, juce::sendNotificationSync);
    };
    const auto restart = [] (BrumoraAudioProcessorEditor& editor)
    {
        dynamic_cast<BrumoraAudioProcessor&> (*editor.getAudioProcessor()).restartVoice();
    };

    const Case cases[] = {
        { "hovering over a preset, before any key", -1, hover },
        { "hovering over a preset after G1", 43, hover },
        { "choosing a preset after G1", 43, choose },
        { "a restart (the test's repeat) after G1", 43, restart },
        { "a test note after F#0", 30, [] (BrumoraAudioProcessorEditor& editor)
          {
              dynamic_cast<BrumoraAudioProcessor&> (*editor.getAudioProcessor()).testNoteRequested = true;
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TileInWindow window;

        if (c.playedFirst >= 0)
            window.harness.render (4096, { { 0, true, c.playedFirst }, { 2048, false, c.playedFirst } });

        const auto key = c.playedFirst >= 0 ? c.playedFirst : 36;
        c.audition (*window.editor);
        const auto audition = window.harness.render (4096);
        EXPECT_GT (*std::max_element (audition.begin(), audition.end()), 0.01f) << "the audition plays";
        EXPECT_EQ (window.tile.getNoteToBounce(), key);

        ASSERT_TRUE (window.dragOut());
        const auto name = ReadoutText::note (key);
        EXPECT_TRUE (window.dragged[0].endsWith (" - " + name + ".wav")) << window.dragged[0];
        EXPECT_EQ (window.tile.getStatusText(), juce::File (window.dragged[0]).getFileName());
    }

    // Keys played after an audition move the tile: an on-screen key (numbered
    // as the host's), then a host note; the menu names each key so.
    TileInWindow window;
    highlight (*window.editor->presets.presetPreviewLookAndFeel, "Trap 808");
    window.harness.render (4096);
    window.editor->keyboard.state.noteOn (1, 50, 1.0f);
    window.harness.render (4096);
    EXPECT_EQ (window.tile.getNoteToBounce(), 50) << "D2, the on-screen key";
    window.harness.render (4096, { { 0, true, 24 } });
    EXPECT_EQ (window.tile.getNoteToBounce(), 24) << "C0, the host's note";

    window.press();
    window.release (false);
    ASSERT_TRUE (window.menu.has_value());

    for (const auto note : { 24, 36, 43, 60, 71 })
    {
        const auto* item = itemOf (*window.menu, ReadoutText::note (note));
        ASSERT_NE (item, nullptr) << note;
        item->action();
        EXPECT_EQ (window.tile.getNoteToBounce(), note) << item->text;
    }
}
