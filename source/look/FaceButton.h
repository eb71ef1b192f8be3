#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A button whose face is part of the window's artwork: it paints only what
// sits on the face (a symbol or a short text), brighter while the mouse is
// over it, a pixel lower while held down and faded while it cannot be used.
// Symbols are paths, so they stay sharp at every window size.
class FaceButton : public juce::Button
{
public:
    explicit FaceButton (const juce::String& name);

    // A symbol drawn in a unit square, filled; without one the button's text is drawn.
    void setSymbol (juce::Path symbolInUnitSquare);

    // The symbols the window uses.
    static juce::Path arrowSymbol (bool pointsRight);
    static juce::Path undoSymbol (bool redo);
    static juce::Path diceSymbol();

    // The colour of what the face shows in each state.
    static inline const juce::Colour inkColour { 0xffc4c4c4 };
    static inline const juce::Colour highlightedInkColour { 0xffffffff };

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Draws the symbol or the text in the given ink; a kind of button with a
    // face of its own draws it here.
    virtual void paintFace (juce::Graphics&, juce::Rectangle<float> area, juce::Colour ink);

    // The window's display typeface at a height, where the look provides it.
    juce::Font faceFont (float height);

private:
    juce::Path symbol;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FaceButton)
};
