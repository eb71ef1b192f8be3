#pragma once

#include "look/FaceButton.h"

#include <functional>

// The sound tools in the top bar: the A/B switch and the copy between the
// slots, undo and redo, and the dice. It knows nothing of what they do: each
// click runs its callback, and the window tells it what to show.
class SoundToolBar : public juce::Component
{
public:
    // Where the tool bar sits in the window's 1200 x 730 design; the artwork
    // draws the buttons' faces at these places.
    static constexpr int designX = 850;
    static constexpr int designY = 10;

    SoundToolBar();

    // Each runs on the message thread when its button is clicked; an empty one does nothing.
    std::function<void()> onSwitchSlot, onCopySlot, onUndo, onRedo, onRoll;

    // What the buttons show: the slot heard (0 is A, 1 is B) and which way a
    // copy goes, and whether undo and redo have a step to take. Cheap to call
    // every frame: nothing changes unless a value does.
    void showState (int activeSlot, bool canUndo, bool canRedo);

    // The switch's face: both letters, the one heard lit. A screen reader
    // reads the slot heard as the switch's value.
    class SlotSwitch : public FaceButton
    {
    public:
        SlotSwitch();

    protected:
        void paintFace (juce::Graphics&, juce::Rectangle<float> area, juce::Colour ink) override;
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    };

    SlotSwitch slotButton;
    FaceButton copyButton { "A>B" }, undoButton { "Undo" }, redoButton { "Redo" }, rollButton { "Dice" };

    void resized() override;

private:
    juce::Label compareCaption, undoCaption, diceCaption;
    int shownSlot = 0;
    bool shownCanUndo = true, shownCanRedo = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundToolBar)
};
