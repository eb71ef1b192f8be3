/*
 * Paints a button face in two steps. paintButton draws the hover or press backdrop, moves the area
 * down on press and picks the ink colour. It then hands off to the virtual paintFace, which draws
 * either the stored path scaled onto the button or the button's text. The static builders return
 * paths in unit-square coordinates for setSymbol, and their mirrored variants flip them about x =
 * 0.5.
 */
#include "FaceButton.h"

#include "CustomLookAndFeel.h"

FaceButton::FaceButton (const juce::String& name)
    : juce::Button (name)
{
    // The name also serves as the face text whenever no symbol has been set.
    setButtonText (name);
}

void FaceButton::setSymbol (juce::Path symbolInUnitSquare)
{
    symbol = std::move (symbolInUnitSquare);
    repaint();
}

juce::Path FaceButton::arrowSymbol (bool pointsRight)
{
    juce::Path arrow;
    // A right-pointing triangle; the mirror maps x to 1 - x, so the left-pointing one stays in the
    // unit square too.
    arrow.addTriangle (0.25f, 0.12f, 0.25f, 0.88f, 0.82f, 0.5f);

    if (! pointsRight)
        arrow.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f).translated (1.0f, 0.0f));

    return arrow;
}

// A hook turning back to the left (undo) or to the right (redo): a stroke
// from the foot round the right side to the top, ending in an arrowhead.
juce::Path FaceButton::undoSymbol (bool redo)
{
    juce::Path hook;
    hook.startNewSubPath (0.32f, 0.84f);
    hook.lineTo (0.56f, 0.84f);
    hook.addCentredArc (0.56f, 0.55f, 0.29f, 0.29f, 0.0f, juce::MathConstants<float>::pi, 0.0f);
    hook.lineTo (0.36f, 0.26f);

    juce::Path shape;
    // The hook becomes an outline 0.12 wide, so it can be filled like the other symbols; the
    // arrowhead is added as a separate filled triangle.
    juce::PathStrokeType (0.12f, juce::PathStrokeType::curved, juce::PathStrokeType::butt).createStrokedPath (shape, hook);
    shape.addTriangle (0.04f, 0.26f, 0.37f, 0.04f, 0.37f, 0.48f);

    if (redo)
        shape.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f).translated (1.0f, 0.0f));

    return shape;
}

// A die showing five, tilted a little: pips cut out of a rounded body.
juce::Path FaceButton::diceSymbol()
{
    juce::Path die;
    die.addRoundedRectangle (0.1f, 0.1f, 0.8f, 0.8f, 0.16f);

    const float pipSize = 0.18f;

    for (const auto& [x, y] : { std::pair { 0.3f, 0.3f }, { 0.7f, 0.3f }, { 0.5f, 0.5f }, { 0.3f, 0.7f }, { 0.7f, 0.7f } })
        die.addEllipse (x - pipSize * 0.5f, y - pipSize * 0.5f, pipSize, pipSize);

    // Even-odd filling turns the pips, which lie inside the body, into holes.
    die.setUsingNonZeroWinding (false);
    die.applyTransform (juce::AffineTransform::rotation (-0.2f, 0.5f, 0.5f));
    return die;
}

void FaceButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto area = getLocalBounds().toFloat();
    const auto enabled = isEnabled();

    // Disabled buttons get no backdrop; a held button darkens and a hovered one lightens slightly.
    if (enabled && (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown))
    {
        g.setColour (shouldDrawButtonAsDown ? juce::Colours::black.withAlpha (0.3f) : juce::Colours::white.withAlpha (0.07f));
        g.fillRoundedRectangle (area.reduced (1.0f), 3.0f);
    }

    if (shouldDrawButtonAsDown)
        area.translate (0.0f, 1.0f);

    // The disabled state overrides both hover and press.
    const auto ink = ! enabled ? inkColour.withAlpha (0.3f)
                               : (shouldDrawButtonAsHighlighted ? highlightedInkColour : inkColour);
    paintFace (g, area, ink);
}

void FaceButton::paintFace (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour ink)
{
    g.setColour (ink);

    if (symbol.isEmpty())
    {
        // Text up to 15 pixels, smaller in short buttons: a 20-pixel-high area gives 12.4.
        g.setFont (faceFont (juce::jmin (15.0f, area.getHeight() * 0.62f)));
        g.drawText (getButtonText(), area, juce::Justification::centred, false);
        return;
    }

    // The symbol fills a centred square whose side is 62 % of the shorter side: a 56 by 26 face
    // gives a square of 16.12 pixels.
    const auto side = juce::jmin (area.getWidth(), area.getHeight()) * 0.62f;
    const auto box = juce::Rectangle<float> (side, side).withCentre (area.getCentre());
    // Scaling by side and then moving to the box's corner maps the path's 0 to 1 range onto that
    // square.
    g.fillPath (symbol, juce::AffineTransform::scale (side).translated (box.getX(), box.getY()));
}

juce::Font FaceButton::faceFont (float height)
{
    // Falls back to the framework's plain font when another look is in use.
    if (auto* look = dynamic_cast<CustomLookAndFeel*> (&getLookAndFeel()))
        return look->displayFont (height);

    return juce::Font (height);
}
