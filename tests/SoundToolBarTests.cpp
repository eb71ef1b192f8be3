#include "BinaryData.h"
#include "EditorSupport.h"
#include "ProcessorHarness.h"
#include "TestSupport.h"
#include "editor/ControlTexts.h"
#include "editor/SoundToolBar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

// The sound tools in the top bar: what they show and which callback each
// button runs, without a window; and in the window, the compare driven
// through them.
namespace
{
using EditorSupport::openEditor;
} // namespace

TEST (SoundToolBar, ShowsTheSlotHeardAndWhatCanBeTakenBack)
{
    SoundToolBar bar;
    EXPECT_EQ (bar.slotButton.getButtonText(), "A");
    EXPECT_FALSE (bar.undoButton.isEnabled()) << "a new bar has nothing to take back";
    EXPECT_FALSE (bar.redoButton.isEnabled());

    struct Case
    {
        int slot;
        bool canUndo, canRedo;
        const char *slotText, *copyText;
    };

    // In order: each row starts from what the one before showed.
    const Case cases[] = {
        { 1, false, false, "B", "B>A" },
        { 1, true, false, "B", "B>A" },
        { 0, true, true, "A", "A>B" },
        { 0, true, true, "A", "A>B" },
        { 0, false, true, "A", "A>B" },
        { 1, false, false, "B", "B>A" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.slot) + (c.canUndo ? " undo" : "") + (c.canRedo ? " redo" : ""));
        bar.showState (c.slot, c.canUndo, c.canRedo);
        EXPECT_EQ (bar.slotButton.getButtonText(), c.slotText);
        EXPECT_EQ (bar.copyButton.getButtonText(), c.copyText);
        EXPECT_EQ (bar.undoButton.isEnabled(), c.canUndo);
        EXPECT_EQ (bar.redoButton.isEnabled(), c.canRedo);
        EXPECT_TRUE (bar.slotButton.isEnabled() && bar.copyButton.isEnabled() && bar.rollButton.isEnabled());
    }
}

// A click runs its own callback and no other; a callback not yet set, or a
// button that cannot be used, does nothing.
TEST (SoundToolBar, EachButtonRunsItsOwnCallback)
{
    SoundToolBar bar;
    bar.showState (0, true, true);

    for (auto* button : std::initializer_list<juce::Button*> { &bar.slotButton, &bar.copyButton, &bar.undoButton, &bar.redoButton, &bar.rollButton })
        TestSupport::click (*button);

    std::map<juce::String, int> clicks;
    const auto count = [&clicks] (const char* name)
    {
        return [&clicks, name]
        {
            ++clicks[name];
        };
    };
    bar.onSwitchSlot = count ("switch");
    bar.onCopySlot = count ("copy");
    bar.onUndo = count ("undo");
    bar.onRedo = count ("redo");
    bar.onRoll = count ("roll");

    const std::pair<juce::Button*, const char*> cases[] = {
        { &bar.slotButton, "switch" }, { &bar.copyButton, "copy" }, { &bar.undoButton, "undo" }, { &bar.redoButton, "redo" }, { &bar.rollButton, "roll" }
    };

    for (const auto& [button, name] : cases)
    {
        SCOPED_TRACE (name);
        clicks.clear();
        TestSupport::click (*button);
        EXPECT_EQ (clicks, (std::map<juce::String, int> { { name, 1 } }));
    }

    clicks.clear();
    bar.showState (0, false, false);
    TestSupport::click (bar.undoButton);
    TestSupport::click (bar.redoButton);
    EXPECT_TRUE (clicks.empty());
}

// Every entry of the window's own texts is whole, and no two controls share
// an id or a title, which a screen reader would read alike.
TEST (SoundToolBar, ControlTextsAreWholeAndDistinct)
{
    std::set<std::string> ids, titles;

    for (const auto& entry : ControlTexts::all())
    {
        SCOPED_TRACE (entry.id);
        EXPECT_TRUE (ids.insert (entry.id).second);
        EXPECT_TRUE (titles.insert (entry.title).second);
        EXPECT_GT (std::strlen (entry.description), 10u);
        EXPECT_EQ (ControlTexts::find (entry.id), &entry);
    }

    EXPECT_EQ (ControlTexts::find ("nothing"), nullptr);
}

// In the window: the switch swaps the whole sound and the controls follow,
// and a screen reader reads the slot heard; the copy fills the other slot;
// the playing settings stay throughout.
TEST (SoundToolBar, ComparesAndCopiesInTheWindow)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    auto& bar = editor->soundToolBar;
    const auto onDisplay = TestSupport::hasDisplay(); // the screen reader's view needs one

    if (onDisplay)
        editor->addToDesktop (0);

    harness.set ("sub", 3.0f);
    harness.set ("fine", 25.0f);
    editor->updateControlsFromParameters();

    struct Case
    {
        const char* what;
        juce::Button& button;
        int slot;
        float sub;
        const char* slotText;
    };

    // In order; the copy row moves B's default sub level over A.
    const Case cases[] = {
        { "to B, which holds the defaults", bar.slotButton, 1, 1.0f, "B" },
        { "back to A", bar.slotButton, 0, 3.0f, "A" },
        { "to B again", bar.slotButton, 1, 1.0f, "B" },
        { "copy B over A", bar.copyButton, 1, 1.0f, "B" },
        { "A now sounds as B", bar.slotButton, 0, 1.0f, "A" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestSupport::click (c.button);
        editor->readPublishedValues();
        EXPECT_EQ (harness.processor.getSoundSlots().getActive(), c.slot);
        EXPECT_FLOAT_EQ (harness.processor.subParam->get(), c.sub);
        EXPECT_FLOAT_EQ (static_cast<float> (editor->basic.sub.slider.getValue()), c.sub) << "the control follows";
        EXPECT_EQ (bar.slotButton.getButtonText(), c.slotText);
        EXPECT_FLOAT_EQ (harness.processor.fineTuneParam->get(), 25.0f) << "playing settings stay";

        if (onDisplay)
        {
            auto* handler = bar.slotButton.getAccessibilityHandler();
            ASSERT_TRUE (handler != nullptr && handler->getValueInterface() != nullptr);
            EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(), juce::String ("Slot ") + c.slotText + " playing");
            EXPECT_EQ (handler->getTitle(), "Compare A/B");
        }
    }
}

// The buttons draw only their symbols; their faces are in the artwork. Each
// button sits on a face: a dark outline along its top edge with the lit bevel
// just below it, across its width. A button moved without the artwork fails.
TEST (SoundToolBar, EveryButtonSitsOnItsFaceInTheArtwork)
{
    ProcessorHarness harness;
    auto editor = openEditor (harness.processor);
    const auto background = juce::ImageFileFormat::loadFrom (BinaryData::brumora_background_png, BinaryData::brumora_background_pngSize);
    ASSERT_EQ (background.getWidth(), 1200);

    auto& bar = editor->soundToolBar;

    for (auto* button : std::initializer_list<juce::Button*> { &bar.slotButton, &bar.copyButton, &bar.undoButton, &bar.redoButton,
                                                               &bar.rollButton, &editor->presets.previousPresetButton, &editor->presets.nextPresetButton })
    {
        SCOPED_TRACE (button->getTitle());
        const auto face = editor->content.getLocalArea (button, button->getLocalBounds());

        for (const auto x : { face.getX() + 4, face.getCentreX(), face.getRight() - 5 })
        {
            const auto outline = background.getPixelAt (x, face.getY()).getBrightness();
            const auto bevel = background.getPixelAt (x, face.getY() + 1).getBrightness();
            EXPECT_GT (bevel - outline, 0.1f) << "at x " << x;
        }
    }
}
