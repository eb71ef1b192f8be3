#include "EditorSupport.h"
#include "ProcessorHarness.h"
#include "TestSupport.h"
#include "bounce/SampleFile.h"
#include "editor/BrumoraAudioProcessorEditor.h"

#include <gtest/gtest.h>

// The window's drag tile driven as a producer drives it: press to bounce,
// drag the file out, click for the menu.
namespace
{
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
    window.press();
    window.release (false);
    ASSERT_TRUE (window.tile.getEngine().waitUntilDone (30000));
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

    // Save as copies the bounce; Show folder shows its file.
    ASSERT_TRUE (window.tile.getEngine().waitUntilDone (30000));
    window.saveTarget = window.folder.getFile().getChildFile ("elsewhere/my 808.wav");
    ASSERT_TRUE (window.saveTarget.getParentDirectory().createDirectory());
    actionOf (*window.menu, "Save as...")();
    juce::MemoryBlock saved, bounced;
    window.saveTarget.loadFileAsData (saved);
    window.tile.getEngine().getFile().loadFileAsData (bounced);
    EXPECT_GT (saved.getSize(), 10000u);
    EXPECT_EQ (saved, bounced);

    actionOf (*window.menu, "Show folder")();
    EXPECT_EQ (window.revealed, window.tile.getEngine().getFile());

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
