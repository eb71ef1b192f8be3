/*
 * Puts five buttons and three captions in the top bar. Each button click is forwarded to a
 * std::function that the owner may set or leave empty. showState writes the button texts and
 * enabled states only when a value differs from the one last shown, and it tells a screen reader
 * when the heard slot changes. SlotSwitch paints both letters and decides which one to light from
 * its own button text, which showState sets. resized turns design bounds into local ones by
 * subtracting the bar's design origin.
 */
#include "SoundToolBar.h"

#include "ControlTexts.h"
#include "WindowColours.h"
#include "look/KeyFaces.h"

namespace
{
// Only the row's y (10) and height (16) are fixed here; resized fills in each caption's x and
// width.
const juce::Rectangle<int> captionRow { 0, 10, 0, 16 };

// The switch's value for a screen reader: the slot heard.
class SlotValue : public juce::AccessibilityTextValueInterface
{
public:
    explicit SlotValue (juce::Button& switchToRead) : slotSwitch (switchToRead) {}

    bool isReadOnly() const override { return true; }
    // Built from the text showState gives the switch, so when it shows "B" this reads "Slot B
    // playing".
    juce::String getCurrentValueAsString() const override { return "Slot " + slotSwitch.getButtonText() + " playing"; }
    // Ignored: isReadOnly reports the value as read-only.
    void setValueAsString (const juce::String&) override {}

private:
    juce::Button& slotSwitch;
};
} // namespace

// Starts on "A", matching shownSlot's initial 0.
SoundToolBar::SlotSwitch::SlotSwitch()
    : FaceButton ("A")
{
}

// "A B" with the slot heard in the accent colour and the other dimmed.
void SoundToolBar::SlotSwitch::paintFace (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour ink)
{
    // The lit letter follows the button text, not a stored slot, so a call to setButtonText in
    // showState is what changes the face.
    const auto b = getButtonText() == "B";
    // The lit colour takes the alpha of the ink passed in, so any fading the caller applies to ink
    // reaches the lit letter too.
    const auto lit = WindowColours::accentBlue.withAlpha (ink.getFloatAlpha());
    const auto dim = ink.withMultipliedAlpha (0.45f);
    // Font height is 62 % of the face's height, capped at 15: a face 20 tall gets 12.4.
    g.setFont (faceFont (juce::jmin (15.0f, area.getHeight() * 0.62f)));

    // The left half holds A and the rest holds B. The 6-pixel trims on the outer sides pull both
    // letters toward the middle.
    auto left = area.removeFromLeft (area.getWidth() * 0.5f);
    g.setColour (b ? dim : lit);
    g.drawText ("A", left.withTrimmedLeft (6.0f), juce::Justification::centred, false);
    g.setColour (b ? lit : dim);
    g.drawText ("B", area.withTrimmedRight (6.0f), juce::Justification::centred, false);

    g.setColour (ink.withMultipliedAlpha (0.35f));
    // A 1-pixel divider, 44 % of the face's height, centred on the split between the halves at mid
    // height.
    g.fillRect (juce::Rectangle<float> (1.0f, area.getHeight() * 0.44f).withCentre (left.getTopRight().translated (0.0f, area.getHeight() * 0.5f)));
}

std::unique_ptr<juce::AccessibilityHandler> SoundToolBar::SlotSwitch::createAccessibilityHandler()
{
    juce::AccessibilityActions actions;
    // A screen reader's press goes through triggerClick, so it runs the same onClick as a mouse
    // click.
    actions.addAction (juce::AccessibilityActionType::press, [this]
                       {
                           triggerClick();
                       });
    // Replaces the default handler so that the SlotValue text is exposed as the switch's value.
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::button, std::move (actions),
                                                         juce::AccessibilityHandler::Interfaces { std::make_unique<SlotValue> (*this) });
}

SoundToolBar::SoundToolBar()
{
    // The bar itself takes neither focus nor clicks; its children still receive clicks.
    setWantsKeyboardFocus (false);
    setInterceptsMouseClicks (false, true);

    undoButton.setSymbol (FaceButton::undoSymbol (false));
    redoButton.setSymbol (FaceButton::undoSymbol (true));
    rollButton.setSymbol (FaceButton::diceSymbol());

    const std::pair<FaceButton*, const char*> buttons[] = {
        { &slotButton, "compare" }, { &copyButton, "copySlot" }, { &undoButton, "undo" }, { &redoButton, "redo" }, { &rollButton, "dice" }
    };

    for (const auto& [button, id] : buttons)
    {
        ControlTexts::describe (*button, id);
        button->setWantsKeyboardFocus (true);
        addAndMakeVisible (*button);
    }

    // The member is read when the click happens, so callbacks assigned after construction are
    // used. An empty one is skipped rather than called, which would throw std::bad_function_call.
    const auto run = [] (const std::function<void()>& callback)
    {
        if (callback != nullptr)
            callback();
    };

    slotButton.onClick = [this, run]
    {
        run (onSwitchSlot);
    };
    copyButton.onClick = [this, run]
    {
        run (onCopySlot);
    };
    undoButton.onClick = [this, run]
    {
        run (onUndo);
    };
    redoButton.onClick = [this, run]
    {
        run (onRedo);
    };
    rollButton.onClick = [this, run]
    {
        run (onRoll);
    };

    // These labels never take clicks.
    const std::pair<juce::Label*, const char*> captions[] = { { &compareCaption, "Compare" }, { &undoCaption, "Undo / Redo" }, { &diceCaption, "Dice" } };

    for (const auto& [caption, text] : captions)
    {
        caption->setText (text, juce::dontSendNotification);
        caption->setJustificationType (juce::Justification::centred);
        caption->setColour (juce::Label::textColourId, WindowColours::lightGrey);
        caption->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*caption);
    }

    // The fields start as slot 0 with undo and redo true. This call therefore leaves the slot
    // branch alone, since the switch already shows A, and disables both undo and redo because they
    // differ from true.
    showState (0, false, false);
}

void SoundToolBar::showState (int activeSlot, bool canUndo, bool canRedo)
{
    if (activeSlot != shownSlot)
    {
        shownSlot = activeSlot;
        // Any slot other than 1 shows as A.
        slotButton.setButtonText (activeSlot == 1 ? "B" : "A");
        // The copy goes from the heard slot to the other one.
        copyButton.setButtonText (activeSlot == 1 ? "B>A" : "A>B");

        // The handler can be null before one is created. The event lets a screen reader re-read
        // the new value.
        if (auto* handler = slotButton.getAccessibilityHandler())
            handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);
    }

    if (canUndo != shownCanUndo)
    {
        shownCanUndo = canUndo;
        undoButton.setEnabled (canUndo);
    }

    if (canRedo != shownCanRedo)
    {
        shownCanRedo = canRedo;
        redoButton.setEnabled (canRedo);
    }
}

// The captions sit on the line of the tuning's captions, each centred over its group.
void SoundToolBar::resized()
{
    // The origin is (850, 10), so a face at design x 900 lands at local x 50.
    const juce::Point<int> origin { designX, designY };
    const auto place = [origin] (juce::Component& c, juce::Rectangle<int> designBounds)
    {
        c.setBounds (designBounds - origin);
    };

    place (slotButton, KeyFaces::compareSwitch);
    place (copyButton, KeyFaces::copySlot);
    place (undoButton, KeyFaces::undo);
    place (redoButton, KeyFaces::redo);
    place (rollButton, KeyFaces::dice);
    // Each caption spans from 5 pixels left of its group's first button to 5 pixels right of its
    // last, with the text centred over the group.
    place (compareCaption, captionRow.withX (KeyFaces::compareSwitch.getX() - 5).withRight (KeyFaces::copySlot.getRight() + 5));
    place (undoCaption, captionRow.withX (KeyFaces::undo.getX() - 5).withRight (KeyFaces::redo.getRight() + 5));
    place (diceCaption, captionRow.withX (KeyFaces::dice.getX() - 5).withRight (KeyFaces::dice.getRight() + 5));
}
