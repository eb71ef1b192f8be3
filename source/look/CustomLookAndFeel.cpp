/*
 * Draws the window's controls in one scheme. The constructor loads the embedded typeface and sets
 * the default colours, and displayFont builds sized fonts from that typeface. Each override then
 * paints one kind of control from fixed colours and corner radii. Tooltip sizing and tooltip
 * drawing share one text-layout helper, so the panel is measured from the same wrapping it later
 * draws. Sizes are clamped at zero throughout, so a tiny component gets empty shapes rather than
 * negative ones.
 */
#include "CustomLookAndFeel.h"

#include "BinaryData.h"

namespace
{
// Corner radius shared by buttons, text editors, popup menus and combo boxes.
constexpr float boxCorner = 10.0f;
const juce::Colour textGrey { 0xffcecece };
} // namespace

CustomLookAndFeel::CustomLookAndFeel()
    : displayTypeface (juce::Typeface::createSystemTypefaceFor (BinaryData::Orbitron_400Regular_ttf,
                                                                BinaryData::Orbitron_400Regular_ttfSize))
{
    // If the embedded font fails to load, the pointer stays null and the framework's own
    // sans-serif remains the default; every font helper below checks this same pointer.
    if (displayTypeface != nullptr)
        setDefaultSansSerifTypeface (displayTypeface);

    setColour (juce::TextButton::buttonColourId, juce::Colour (0xff000000));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xff505050));
    setColour (juce::Slider::trackColourId, juce::Colour (0xff555555));
    setColour (juce::Slider::thumbColourId, juce::Colour (0xff87ceeb));
    setColour (juce::ListBox::backgroundColourId, juce::Colour (0xff1a1a1a));
    setColour (juce::ListBox::outlineColourId, juce::Colour (0xff303030));
    setColour (juce::ListBox::textColourId, textGrey);
    // Alpha is zero, so the menu's visible fill comes only from drawPopupMenuBackground, which
    // paints inside a rounded clip and leaves the corners unpainted.
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0x00000000));
    // A colour ID of this class's own, read back by drawTextEditorOutline when the editor is
    // empty.
    setColour (placeholderTextColourId, juce::Colour (0xff8a8a8a));
}

CustomLookAndFeel::~CustomLookAndFeel() = default;

juce::Font CustomLookAndFeel::displayFont (float height) const
{
    // The fallback gives callers a plain font of the same height, so they work the same either
    // way.
    return displayTypeface != nullptr ? juce::Font (displayTypeface).withHeight (height) : juce::Font (height);
}

juce::Typeface::Ptr CustomLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Once loaded, the embedded typeface is returned for every font the look is asked about,
    // whatever its name or style.
    return displayTypeface != nullptr ? displayTypeface : LookAndFeel_V4::getTypefaceForFont (font);
}

void CustomLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool)
{
    // Inset by 2 pixels on each side, so a 30-pixel-wide button gets a 26-pixel box starting at x
    // = 2, and a button narrower than 4 pixels gets an empty box.
    const juce::Rectangle<float> r (2.0f, 2.0f,
                                    static_cast<float> (juce::jmax (button.getWidth() - 4, 0)),
                                    static_cast<float> (juce::jmax (button.getHeight() - 4, 0)));

    // Hover uses a fixed dark grey; the background colour passed in and the pressed state are both
    // ignored.
    g.setColour (shouldDrawButtonAsHighlighted ? juce::Colour (0xff202020) : button.findColour (juce::TextButton::buttonColourId));
    g.fillRoundedRectangle (r, boxCorner);
    g.setColour (juce::Colour (0xff1c1c1c));
    g.drawRoundedRectangle (r, boxCorner, 1.0f);
}

juce::Font CustomLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return displayFont (16.0f);
}

// The text keeps the "off" colour in every state and fills the whole button.
void CustomLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (button.findColour (juce::TextButton::textColourOffId));
    // getTextButtonFont ignores its height argument, so button text is always 16 pixels tall.
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.drawFittedText (button.getButtonText(), 0, 0, button.getWidth(), button.getHeight(), juce::Justification::centred, 1, 0.0f);
}

// Drawn over the editor's own content: the box and the text shown here are what
// the user sees.
void CustomLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);

    g.setColour (juce::Colour (0xff202020));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, boxCorner);
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), boxCorner, 1.0f);

    g.setFont (editor.getFont());
    // An 8-pixel inset on every side: a 200 by 40 editor gets a 184 by 24 text area at (8, 8).
    const juce::Rectangle<int> textArea (8, 8, juce::roundToInt (juce::jmax (w - 16.0f, 0.0f)), juce::roundToInt (juce::jmax (h - 16.0f, 0.0f)));

    // Chooses by character count, so an editor holding only spaces draws those spaces, not the
    // placeholder.
    if (editor.getTotalNumChars() > 0)
    {
        g.setColour (editor.findColour (juce::TextEditor::textColourId));
        g.drawFittedText (editor.getText(), textArea, juce::Justification::centredLeft, 1, 0.0f);
    }
    else
    {
        // The colour is looked up through the editor, so a colour set on the editor itself wins
        // over the one this look set in its constructor.
        g.setColour (editor.findColour (placeholderTextColourId));
        g.drawFittedText (editor.getTextToShowWhenEmpty(), textArea, juce::Justification::centredLeft, 1, 0.0f);
    }
}

void CustomLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);

    juce::Path clip;
    clip.addRoundedRectangle (0.0f, 0.0f, w, h, boxCorner);
    // Clipping first makes the plain square fill below come out with rounded corners; the outline
    // drawn afterwards is cut by the same clip.
    g.reduceClipRegion (clip);

    g.setColour (juce::Colour (0xff404040));
    g.fillRect (0.0f, 0.0f, w, h);
    // The outline uses the fill colour, so it only smooths the rounded edge instead of adding a
    // visible border.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), boxCorner, 1.0f);
}

// No ticks, shortcuts or icons; disabled items look like enabled ones. An
// entry that opens a sub-list (a preset category) ends in a small arrow.
void CustomLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool,
                                           bool isHighlighted, bool, bool hasSubMenu, const juce::String& text,
                                           const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    if (isSeparator)
    {
        g.setColour (juce::Colour (0xff303030));
        // A 1-pixel line with 5 pixels trimmed from each end of the item.
        g.fillRect (area.getX() + 5, area.getY(), juce::jmax (area.getWidth() - 10, 0), 1);
        return;
    }

    // Item box inset by 4 pixels horizontally and 2 vertically; the highlight, the text and the
    // arrow are all placed from it.
    const juce::Rectangle<int> r (area.getX() + 4, area.getY() + 2, juce::jmax (area.getWidth() - 8, 0), juce::jmax (area.getHeight() - 4, 0));

    if (isHighlighted)
    {
        g.setColour (juce::Colour (0xff0c0c0c));
        g.fillRoundedRectangle (r.toFloat(), 5.0f);
    }

    g.setFont (displayFont (14.0f));
    g.setColour (textGrey);
    // A further 6-pixel inset keeps the text clear of the highlight's rounded corners.
    g.drawFittedText (text, r.getX() + 6, r.getY(), juce::jmax (r.getWidth() - 12, 0), r.getHeight(), juce::Justification::centredLeft, 1, 0.0f);

    if (hasSubMenu)
    {
        // A right-pointing triangle 5 wide and 8 tall, centred vertically, with its tip 7 pixels
        // from the item box's right edge; it is filled in the text colour still set on the
        // context.
        const auto x0 = static_cast<float> (r.getRight()) - 12.0f;
        const auto y0 = static_cast<float> (r.getCentreY()) - 4.0f;
        juce::Path arrow;
        arrow.addTriangle (x0, y0, x0 + 5.0f, y0 + 4.0f, x0, y0 + 8.0f);
        g.fillPath (arrow);
    }
}

void CustomLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox&)
{
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);

    g.setColour (juce::Colour (0xff404040));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, boxCorner);
    // The outline is drawn in the fill colour over the full bounds, so it adds no visible border.
    g.drawRoundedRectangle (0.0f, 0.0f, w, h, boxCorner, 1.0f);

    // A downward triangle 8 wide and 5 high, its right corner 8 pixels from the edge.
    const auto x0 = w - 16.0f;
    // Centres the arrow vertically: a 30-pixel-high box gives y0 = 12.5, so the arrow spans 12.5
    // to 17.5.
    const auto y0 = (h - 5.0f) * 0.5f;
    juce::Path arrow;
    arrow.startNewSubPath (x0, y0);
    arrow.lineTo (x0 + 8.0f, y0);
    arrow.lineTo (x0 + 4.0f, y0 + 5.0f);
    arrow.closeSubPath();

    g.setColour (textGrey);
    g.fillPath (arrow);
}

juce::Font CustomLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // Sixty percent of the box height, capped at 16: a 20-pixel box gets 12, and any box from
    // about 27 pixels up gets 16.
    return displayFont (juce::jmin (0.6f * static_cast<float> (box.getHeight()), 16.0f));
}

void CustomLookAndFeel::drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox& box, juce::Label& label)
{
    // Only sets the label's font and colour; nothing is drawn through the Graphics argument.
    label.setFont (getComboBoxFont (box));
    label.setColour (juce::Label::textColourId, textGrey);
}

juce::Font CustomLookAndFeel::getLabelFont (juce::Label&)
{
    return displayFont (16.0f);
}

// Every slider is a 10-pixel vertical bar: a dark track, a grey gradient from
// the thumb down to the bottom, and a light rectangular thumb.
void CustomLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float, float,
                                          juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // A value window (the tuning): its text is the value; a thin accent line
    // along the bottom runs from the middle of the range to the value.
    if (style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical)
    {
        const juce::Rectangle<float> area (static_cast<float> (x), static_cast<float> (y), static_cast<float> (width), static_cast<float> (height));
        const auto middle = area.getCentreX();
        // valueToProportionOfLength follows the slider's skew, so the accent matches where the
        // value sits on the control.
        const auto value = area.getX() + static_cast<float> (slider.valueToProportionOfLength (slider.getValue())) * area.getWidth();
        // The accent runs between the centre and the value. In a 200-pixel window at x = 0, a
        // value at 75 % of the range gives value = 150 and a strip from 100 to 150. At the centre
        // the +1 keeps it one pixel wide.
        const auto left = juce::jmin (middle, value);
        const auto right = juce::jmax (middle + 1.0f, value);
        g.setColour (juce::Colour (0xff00a8ff).withAlpha (0.85f));
        // A 2-pixel strip that sits 2 pixels above the bottom edge.
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (left, area.getBottom() - 4.0f, right, area.getBottom() - 2.0f));
        return;
    }

    // The 10-pixel track is centred horizontally within the slider's bounds.
    const auto tx = static_cast<float> (x) + static_cast<float> (width - 10) * 0.5f;
    const auto top = static_cast<float> (y);
    const auto bottom = static_cast<float> (y + height);

    const juce::Rectangle<float> track (tx, top, 10.0f, static_cast<float> (height));
    g.setColour (juce::Colour (0xff0c0c0c));
    g.fillRoundedRectangle (track, 5.0f);
    g.setColour (juce::Colour (0xff191919));
    g.drawRoundedRectangle (track, 5.0f, 1.0f);

    // For this vertical bar sliderPos is a y coordinate, so the gradient runs from lighter grey at
    // the bottom to near-black at the thumb.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff515151), tx, bottom, juce::Colour (0xff1a1a1a), tx, sliderPos, false));
    g.fillRoundedRectangle (juce::Rectangle<float> (tx, sliderPos, 10.0f, bottom - sliderPos), 5.0f);

    // The thumb is 15 pixels tall and centred on sliderPos, so it overhangs the track ends by 7.5
    // pixels at the extremes.
    const juce::Rectangle<float> thumb (tx, sliderPos - 7.5f, 10.0f, 15.0f);
    g.setColour (juce::Colour (0xffc8c8c8));
    g.fillRoundedRectangle (thumb, 2.0f);
    g.setColour (juce::Colour (0xffdfdfdf));
    g.drawRoundedRectangle (thumb, 2.0f, 1.0f);
}

int CustomLookAndFeel::getSliderThumbRadius (juce::Slider&)
{
    // A fixed radius for every slider; the framework uses it to inset the travel at each end.
    return 6;
}

namespace
{
constexpr float tooltipTextHeight = 13.0f;
constexpr int tooltipMaxWidth = 320;

// Builds a layout wrapped at the given width, with the text in one fixed light colour.
juce::TextLayout tooltipLayout (const juce::String& text, const juce::Font& font, float width)
{
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::centredLeft);
    attributed.append (text, font, juce::Colour (0xffe6f4ff));

    juce::TextLayout layout;
    layout.createLayout (attributed, width);
    return layout;
}
} // namespace

juce::Rectangle<int> CustomLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos, juce::Rectangle<int> parentArea)
{
    const auto layout = tooltipLayout (tipText, displayFont (tooltipTextHeight), static_cast<float> (tooltipMaxWidth));
    // Adds 20 pixels of width and 12 of height, matching the 10 and 6 pixel insets that
    // drawTooltip leaves around the text.
    const auto w = juce::roundToInt (layout.getWidth()) + 20;
    const auto h = juce::roundToInt (layout.getHeight()) + 12;

    // Places the tip on the side of the pointer that faces the area's centre. A pointer right of
    // centre gets the tip to its left with a 12-pixel gap; otherwise the tip sits 24 pixels to its
    // right. Vertically the tip sits 6 pixels above or below the pointer. constrainedWithin then
    // shifts the whole box back inside the parent area.
    return juce::Rectangle<int> (screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
                                 screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6, w, h)
        .constrainedWithin (parentArea);
}

void CustomLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto bounds = juce::Rectangle<int> (width, height).toFloat();
    g.setColour (juce::Colour (0xf0101418));
    g.fillRoundedRectangle (bounds, 5.0f);
    g.setColour (juce::Colour (0xff00a8ff));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 5.0f, 1.0f);

    // Wraps at the width minus 20, the same width the box was sized from in getTooltipBounds.
    tooltipLayout (text, displayFont (tooltipTextHeight), static_cast<float> (width - 20)).draw (g, bounds.reduced (10.0f, 6.0f));
}
