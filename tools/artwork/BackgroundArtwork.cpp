// Draws the background of the plug-in window.
//
// The window paints its own labels, sliders, combo boxes, envelope picture,
// wave and keyboard on top of this image, so the artwork only provides the
// surfaces they sit on: light panels behind every dark text, a dark screen
// behind the glowing wave, the logo and the one group title the window does
// not draw itself. Everything is drawn from fixed numbers and a seeded noise
// source, so every run writes the same file.

#include "BackgroundArtwork.h"

#include "look/KeyFaces.h"

#include <cmath>
#include <vector>

namespace artwork
{
namespace
{
// The design size in window pixels. renderBackground multiplies both values by its scale for the
// output image. The grain is still made at this size and is enlarged by the transform.
constexpr int imageWidth = 1200;
constexpr int imageHeight = 730;

// Where the window places its parts, in window pixels.
namespace layout
{
// Each rectangle is x, y, width, height in the 1200 x 730 design space. The background is drawn in
// these same coordinates under a scale transform, so they must match where the window places its
// parts.
const juce::Rectangle<float> topBar { 0.0f, 0.0f, 1200.0f, 75.0f };
const juce::Rectangle<float> basicPanel { 8.0f, 79.0f, 434.0f, 171.0f };
const juce::Rectangle<float> pitchPanel { 8.0f, 256.0f, 434.0f, 176.0f };
const juce::Rectangle<float> envelopePanel { 448.0f, 79.0f, 298.0f, 353.0f };
const juce::Rectangle<float> presetPanel { 752.0f, 79.0f, 440.0f, 171.0f };
const juce::Rectangle<float> destructorPanel { 752.0f, 256.0f, 440.0f, 176.0f };
const juce::Rectangle<float> envelopePicture { 465.0f, 90.0f, 270.0f, 160.0f };
const juce::Rectangle<float> waveScreen { 20.0f, 440.0f, 1160.0f, 114.0f };
// The zero line sits 8 px below the wave screen's middle (440 + 114 / 2 = 497). drawScreen builds
// its horizontal grid outward from this value, not from the centre.
const float waveCentreY = 505.0f;
const juce::Rectangle<float> readoutStrip { 8.0f, 558.0f, 1184.0f, 29.0f };
const juce::Rectangle<float> keyboard { 20.0f, 590.0f, 1160.0f, 100.0f };
const juce::Rectangle<float> bottomBar { 0.0f, 699.0f, 1200.0f, 31.0f };
const juce::Rectangle<float> destructorTitle { 785.0f, 262.0f, 375.0f, 22.0f };
// Both windows lie inside the 75 px top bar (y 30 to 56). They are drawn after the bar, so they
// sink into its surface.
const juce::Rectangle<float> tuningWindows[] = {
    { 615.0f, 30.0f, 90.0f, 26.0f }, // transpose
    { 740.0f, 30.0f, 90.0f, 26.0f }, // fine tune
};
// Left edges of 60 px wide sliders. drawValueWindows turns each into a 44 px box at x + 8, which
// centres it (8 + 44 + 8 = 60). The preview indexes this array from 0 to 5 directly, so it must
// keep at least six entries.
const float topRowSliderX[] = { 20.0f, 90.0f, 160.0f, 230.0f, 300.0f, 370.0f };
// Entries 0 to 4 fall in the pitch panel, 5 to 8 in the envelope panel and 9 to 13 in the
// destructor panel. These match the x values the preview uses for those rows, and the preview
// reads entries 0 to 4 by index.
const float bottomRowSliderX[] = { 16.0f, 82.0f, 148.0f, 214.0f, 280.0f, 460.0f, 532.0f, 608.0f, 680.0f, 780.0f, 860.0f, 940.0f, 1020.0f, 1100.0f };
// Each rectangle becomes a sunken window inside the readout strip (y 558 to 587). Their widths
// differ to fit the value each one holds.
const juce::Rectangle<float> readoutValues[] = {
    { 97.0f, 561.0f, 98.0f, 23.0f },   // frequency
    { 323.0f, 562.0f, 87.0f, 21.0f },  // note
    { 567.0f, 562.0f, 85.0f, 21.0f },  // level
    { 807.0f, 562.0f, 110.0f, 21.0f }, // pitch in cents
    { 1047.0f, 562.0f, 30.0f, 21.0f }, // polarity
};
} // namespace layout

//==============================================================================
// Brushed-metal grain: long horizontal streaks of slightly lighter and darker
// pixels, stored as white/black with a small alpha so that it can be laid over
// any surface through a clip.

juce::Image createBrushedGrain (int width, int height)
{
    // A fixed seed makes the noise, and so the grain, identical on every run.
    juce::Random random (0x0b12a808);
    // Passing true clears the image, so it starts fully transparent before the loop writes every
    // pixel.
    juce::Image grain (juce::Image::ARGB, width, height, true);
    juce::Image::BitmapData pixels (grain, juce::Image::BitmapData::writeOnly);

    // row holds one line of noise centred on zero (-0.5 to 0.5). It is refilled for each y, so no
    // streak carries on from one row to the next. scratch is handed to the blur and reused across
    // rows.
    std::vector<float> row ((size_t) width);
    std::vector<float> scratch;

    for (int y = 0; y < height; ++y)
    {
        for (auto& v : row)
            v = random.nextFloat() - 0.5f;

        // Blurring the row along x turns independent pixel noise into long, soft horizontal
        // streaks. The ×9 gain below brings those blurred values back up to a visible range.
        boxBlurLine (row.data(), width, 1, 22, scratch);

        // One offset per row, between -0.175 and 0.175, makes whole rows lighter or darker than
        // their neighbours. This gives the brushed lines.
        const float rowShade = (random.nextFloat() - 0.5f) * 0.35f;

        for (int x = 0; x < width; ++x)
        {
            // Per-pixel jitter of up to ±0.09 adds fine texture on top of the streaks.
            const float fine = (random.nextFloat() - 0.5f) * 0.18f;
            // Example: a streak value of 0.03 gives 0.27. Adding a row shade of 0.1 and fine
            // jitter of -0.02 gives 0.35. The clamp to ±1 bounds the alpha below.
            const float value = juce::jlimit (-1.0f, 1.0f, row[(size_t) x] * 9.0f + rowShade + fine);
            // Alpha never exceeds 0.10, so the grain only nudges a surface. For a value of 0.35
            // the alpha is 0.035, drawn white because the value is positive.
            const float alpha = std::abs (value) * 0.10f;
            const auto colour = value > 0.0f ? juce::Colours::white : juce::Colours::black;
            pixels.setPixelColour (x, y, colour.withAlpha (alpha));
        }
    }

    return grain;
}

// Lays the grain over whatever lies under clip, at the given opacity. The grain is always placed
// at 0, 0, so every surface shows the same pattern at the same spot. The saved state restores the
// clip and opacity on return.
void drawGrain (juce::Graphics& g, const juce::Image& grain, const juce::Path& clip, float opacity)
{
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (clip);
    g.setOpacity (opacity);
    g.drawImageAt (grain, 0, 0);
}

//==============================================================================

void drawChassis (juce::Graphics& g, const juce::Image& grain)
{
    const juce::Rectangle<float> body { 0.0f, 0.0f, (float) imageWidth, (float) imageHeight };
    // The gradient runs from y 75 (the top bar's bottom) to 699 (the bottom bar's top). Above and
    // below that range the end colours hold. The chassis fills every pixel, so it has to be the
    // first thing drawn.
    g.setGradientFill (juce::ColourGradient::vertical (palette::chassisTop, 75.0f, palette::chassisBottom, 699.0f));
    g.fillRect (body);

    juce::Path all;
    all.addRectangle (body);
    // Full-strength grain over the whole body. Panels and the bottom bar later add their own
    // weaker layer over their own areas.
    drawGrain (g, grain, all, 1.0f);
}

void drawTopBar (juce::Graphics& g, const Fonts& fonts)
{
    const auto bar = layout::topBar;

    // Shadow of the bar falling onto the body below it.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.32f), bar.getBottom(),
                                                       juce::Colours::transparentBlack, bar.getBottom() + 7.0f));
    // The 7 px shadow band covers y 75 to 82, overlapping the top 3 px of the panels at y 79. This
    // is why renderBackground draws the top bar after the panels.
    g.fillRect (bar.withY (bar.getBottom()).withHeight (7.0f));

    g.setGradientFill (juce::ColourGradient::vertical (palette::black20, bar.getY(), palette::black0c, bar.getBottom()));
    // The bar is filled opaquely over the chassis, hiding its grain, and gets none of its own.
    g.fillRect (bar);

    // Fine horizontal lines give the bar a machined feel.
    for (float y = 3.0f; y < bar.getBottom() - 2.0f; y += 3.0f)
    {
        // Lines fall at y = 3, 6, … 72, 24 in all. They stop above the black band at the bottom
        // edge.
        g.setColour (juce::Colours::white.withAlpha (0.018f));
        g.fillRect (0.0f, y, bar.getWidth(), 1.0f);
    }

    // Faint accent glow behind the logo.
    {
        // A radial gradient (the final true) centred at (150, 38) and fading out over 300 px. It
        // is strongest behind the left part of the logo.
        juce::ColourGradient glow (palette::accent.withAlpha (0.16f), 150.0f, 38.0f,
                                   palette::accent.withAlpha (0.0f), 150.0f + 300.0f, 38.0f, true);
        g.setGradientFill (glow);
        g.fillRect (bar);
    }

    // Top highlight and the accent rule along the bottom edge.
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.fillRect (0.0f, 0.0f, bar.getWidth(), 1.0f);

    g.setColour (juce::Colours::black);
    // A 3 px black band at y 72 to 75 forms the base for the accent rule drawn over it next.
    g.fillRect (0.0f, bar.getBottom() - 3.0f, bar.getWidth(), 3.0f);

    {
        // The rule is transparent at both ends and full accent from 12% to 88% of the width (144
        // to 1056 px). So it fades in and out instead of stopping hard.
        juce::ColourGradient rule (palette::accent.withAlpha (0.0f), 0.0f, 0.0f,
                                   palette::accent.withAlpha (0.0f), bar.getWidth(), 0.0f, false);
        rule.addColour (0.12, palette::accent);
        rule.addColour (0.88, palette::accent);
        g.setGradientFill (rule);
        // The 1 px rule sits at y 73, on the black band.
        g.fillRect (0.0f, bar.getBottom() - 2.0f, bar.getWidth(), 1.0f);

        juce::ColourGradient soft (palette::accent.withAlpha (0.0f), 0.0f, 0.0f,
                                   palette::accent.withAlpha (0.0f), bar.getWidth(), 0.0f, false);
        soft.addColour (0.12, palette::accent.withAlpha (0.25f));
        soft.addColour (0.88, palette::accent.withAlpha (0.25f));
        g.setGradientFill (soft);
        // A 2 px quarter-strength band at y 71 to 73, just above the rule, reads as its glow
        // without covering it.
        g.fillRect (0.0f, bar.getBottom() - 4.0f, bar.getWidth(), 2.0f);
    }

    // Logo: the product name in bold, lit from above.
    const auto logoFont = juce::Font (fonts.bold).withHeight (38.0f).withExtraKerningFactor (0.06f);
    const float logoX = 22.0f;
    const float logoBaseline = 51.0f;
    // The logo is a path rather than drawn text, so it can take a gradient fill and shadows. x 22
    // and baseline 51 place it inside the 75 px bar.
    const auto logo = textPath (logoFont, "BRUMORA", logoX, logoBaseline);
    const auto logoBounds = logo.getBounds();

    // A wide accent glow comes first, then a tight dark shadow 2 px down, both under the fill.
    // Together they make the letters look lit from above.
    drawDropShadow (g, logo, palette::accent.withAlpha (0.45f), 6, { 0, 0 });
    drawDropShadow (g, logo, juce::Colours::black.withAlpha (0.9f), 1, { 0, 2 });

    // The fill runs over the letters' own measured bounds, so it fits whatever height the font
    // produces.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xfff6f6f6), logoBounds.getY(),
                                                       juce::Colour (0xffb9b9b9), logoBounds.getBottom()));
    g.fillPath (logo);

    // Tagline after a thin divider, centred on the logo's letters.
    const float dividerX = logoBounds.getRight() + 16.0f;
    g.setColour (palette::grey40);
    // Inset 2 px at top and bottom, so the divider is 4 px shorter than the letters.
    g.fillRect (dividerX, logoBounds.getY() + 2.0f, 1.0f, logoBounds.getHeight() - 4.0f);

    const auto tagFont = juce::Font (fonts.regular).withHeight (13.0f).withExtraKerningFactor (0.28f);
    // The baseline is 4.5 px below the logo's vertical centre. This brings the middle of the 13 px
    // capitals close to that centre.
    const auto tag = textPath (tagFont, "808 SUB BASS", dividerX + 16.0f, logoBounds.getCentreY() + 4.5f);
    drawDropShadow (g, tag, palette::accent.withAlpha (0.5f), 3, { 0, 0 });
    g.setColour (palette::accent);
    g.fillPath (tag);
}

// Every group surface goes through here: shadow, light gradient, grain at 0.55, bevel and outline.
// The order matters because each layer sits on the one before.
void drawPanel (juce::Graphics& g, const juce::Image& grain, juce::Rectangle<float> r, float corner)
{
    const auto shape = roundedRect (r, corner);

    drawDropShadow (g, shape, juce::Colours::black.withAlpha (0.30f), 5, { 0, 3 });
    drawDropShadow (g, shape, juce::Colours::black.withAlpha (0.22f), 1, { 0, 1 });

    g.setGradientFill (juce::ColourGradient::vertical (palette::panelTop, r.getY(), palette::panelBottom, r.getBottom()));
    g.fillPath (shape);
    drawGrain (g, grain, shape, 0.55f);

    // Bevel: a bright top edge fading down the sides.
    {
        // White at the top edge fading to transparent 24 px down, used as the stroke fill. The
        // edge line is bright along the top and fades away down the sides.
        juce::ColourGradient bevel (juce::Colours::white, 0.0f, r.getY(),
                                    juce::Colours::white.withAlpha (0.0f), 0.0f, r.getY() + 24.0f, false);
        g.setGradientFill (bevel);
        // Reducing both the rectangle and the corner by 1 keeps the bevel just inside the outline,
        // on the same curve.
        g.strokePath (roundedRect (r.reduced (1.0f), corner - 1.0f), juce::PathStrokeType (1.0f));
    }

    g.setColour (palette::panelOutline);
    // Reducing by 0.5 centres the 1 px stroke half a pixel inside the edge. The line stays on the
    // panel and lands on whole pixels at scale 1.
    g.strokePath (roundedRect (r.reduced (0.5f), corner), juce::PathStrokeType (1.0f));
}

// A small accent mark at a group's title, so the groups read as separate modules.
void drawTitleMark (juce::Graphics& g, float x, float centreY, juce::Colour colour)
{
    // A 3 x 12 mark spanning centreY - 6 to centreY + 6, so it is centred on the given title
    // height.
    const juce::Rectangle<float> mark { x, centreY - 6.0f, 3.0f, 12.0f };
    drawDropShadow (g, roundedRect (mark, 1.5f), colour.withAlpha (0.5f), 2, { 0, 0 });
    g.setColour (colour);
    g.fillRoundedRectangle (mark, 1.5f);
}

// A hairline groove cut into a panel.
void drawGroove (juce::Graphics& g, float x1, float x2, float y)
{
    // A dark line with a bright one directly below reads as a cut in a light surface. x1 must be
    // less than x2.
    g.setColour (juce::Colours::black.withAlpha (0.16f));
    g.fillRect (x1, y, x2 - x1, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.fillRect (x1, y + 1.0f, x2 - x1, 1.0f);
}

// A dark recessed display: rim, vignette, faint grid and a touch of glass.
void drawScreen (juce::Graphics& g, juce::Rectangle<float> r, float corner, float zeroY, float gridStep)
{
    const auto shape = roundedRect (r, corner);

    // Light lip below and dark lip above make the screen sit lower than its surround.
    g.setColour (juce::Colours::white.withAlpha (0.75f));
    // The white lip is drawn first, shifted 1 px down. The dark lip is drawn over it, shifted 0.5
    // px up. So white shows only along the bottom edge and dark along the top.
    g.fillPath (roundedRect (r.expanded (1.0f).translated (0.0f, 1.0f), corner + 1.0f));
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillPath (roundedRect (r.expanded (1.0f).translated (0.0f, -0.5f), corner + 1.0f));

    g.setGradientFill (juce::ColourGradient::vertical (palette::black1c, r.getY(), palette::black0c, r.getBottom()));
    g.fillPath (shape);

    {
        juce::Graphics::ScopedSaveState state (g);
        // Everything up to the inner shadow is clipped to the rounded shape, so the lift, grid and
        // sheen stay inside the corners.
        g.reduceClipRegion (shape);

        // Soft lift in the middle, darker towards the ends.
        juce::ColourGradient lift (juce::Colour (0xff262626).withAlpha (0.55f), r.getCentreX(), zeroY,
                                   juce::Colours::transparentBlack, r.getCentreX() + r.getWidth() * 0.5f, zeroY, true);
        // A radial gradient centred on the zero line's middle with a radius of half the width. The
        // screen is lighter at the centre and darker towards both ends.
        g.setGradientFill (lift);
        g.fillRect (r);

        // Grid.
        g.setColour (juce::Colours::white.withAlpha (0.045f));

        // Vertical lines start at the centre and step outward both ways, so one line always passes
        // through the middle. On the wave screen (x 20 to 1180, step 40) that gives lines at 600,
        // 640 … 1160 and 560 … 40.
        for (float x = r.getCentreX(); x < r.getRight(); x += gridStep)
            g.fillRect (x, r.getY(), 1.0f, r.getHeight());

        for (float x = r.getCentreX() - gridStep; x > r.getX(); x -= gridStep)
            g.fillRect (x, r.getY(), 1.0f, r.getHeight());

        // Horizontal lines step away from zeroY rather than from the top, skipping zeroY itself,
        // which gets the accent line below. On the wave screen that is one line at 465 and one at
        // 545.
        for (float y = zeroY - gridStep; y > r.getY(); y -= gridStep)
            g.fillRect (r.getX(), y, r.getWidth(), 1.0f);

        for (float y = zeroY + gridStep; y < r.getBottom(); y += gridStep)
            g.fillRect (r.getX(), y, r.getWidth(), 1.0f);

        // Zero line with small ticks.
        g.setColour (palette::accent.withAlpha (0.16f));
        g.fillRect (r.getX(), zeroY, r.getWidth(), 1.0f);

        g.setColour (juce::Colours::white.withAlpha (0.07f));
        // Ticks come every quarter step (10 px for a step of 40). Each is 5 px tall, from zeroY -
        // 2, so it straddles the zero line.
        for (float x = r.getCentreX(); x < r.getRight(); x += gridStep / 4.0f)
            g.fillRect (x, zeroY - 2.0f, 1.0f, 5.0f);
        for (float x = r.getCentreX() - gridStep / 4.0f; x > r.getX(); x -= gridStep / 4.0f)
            g.fillRect (x, zeroY - 2.0f, 1.0f, 5.0f);

        // Glass: a faint sheen over the upper part.
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.05f), r.getY(),
                                                           juce::Colours::white.withAlpha (0.0f), r.getY() + r.getHeight() * 0.45f));
        g.fillRect (r);
    }

    // The inner shadow and dark rim go on last, over the grid and the glass, so the edges darken
    // everything inside them.
    drawInnerShadow (g, shape, juce::Colours::black.withAlpha (0.85f), 4, { 0, 2 });

    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.strokePath (roundedRect (r.reduced (0.5f), corner), juce::PathStrokeType (1.0f));
}

// A small dark window sunk into a panel, behind a value the window prints in
// light grey: the slider values and the readouts.
void drawValueWindow (juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto corner = 4.0f;
    const auto shape = roundedRect (r, corner);

    // A single white lip shifted 1 px down shows as a light edge only below the window. This is
    // lighter than drawScreen's lip and has no dark upper lip.
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.fillPath (roundedRect (r.expanded (1.0f).translated (0.0f, 1.0f), corner + 1.0f));

    g.setGradientFill (juce::ColourGradient::vertical (palette::black20, r.getY(), palette::black0c, r.getBottom()));
    g.fillPath (shape);

    drawInnerShadow (g, shape, juce::Colours::black.withAlpha (0.8f), 2, { 0, 1 });

    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.strokePath (roundedRect (r.reduced (0.5f), corner), juce::PathStrokeType (1.0f));
}

// Top-row sliders start at y 100, so their 105 px bars end at 205 and the value box sits at 206.
// The bottom row starts at 280, which gives 386.
void drawValueWindows (juce::Graphics& g)
{
    // Each slider's value box is the bottom 20 pixels of its 60 x 125 bounds.
    for (const auto x : layout::topRowSliderX)
        drawValueWindow (g, { x + 8.0f, 206.0f, 44.0f, 18.0f });

    for (const auto x : layout::bottomRowSliderX)
        drawValueWindow (g, { x + 8.0f, 386.0f, 44.0f, 18.0f });

    for (const auto& r : layout::readoutValues)
        drawValueWindow (g, r);
}

// Only the bed is drawn here: a shadow, a dark surround 2 px larger than the keyboard and a light
// rim. The keys are drawn over it by the window.
void drawKeyboardBed (juce::Graphics& g)
{
    const auto r = layout::keyboard;
    const auto shape = roundedRect (r, 6.0f);

    drawDropShadow (g, shape, juce::Colours::black.withAlpha (0.45f), 5, { 0, 3 });

    g.setColour (palette::black0c);
    g.fillPath (roundedRect (r.expanded (2.0f), 7.0f));
    g.setColour (juce::Colours::white.withAlpha (0.35f));
    // Stroked at 2.5 px out with a 1 px width, the rim covers 2 to 3 px outside the keyboard, just
    // beyond the dark surround.
    g.strokePath (roundedRect (r.expanded (2.5f), 7.5f), juce::PathStrokeType (1.0f));
}

void drawBottomBar (juce::Graphics& g, const juce::Image& grain)
{
    const auto r = layout::bottomBar;

    // A light metal surface matching the panels, given grain at 0.6 below.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xffe2e2e2), r.getY(), juce::Colour (0xffcdcdcd), r.getBottom()));
    g.fillRect (r);

    juce::Path clip;
    clip.addRectangle (r);
    drawGrain (g, grain, clip, 0.6f);

    g.setColour (juce::Colour (0xff8a8a8a));
    // A dark line over a white one along the top edge marks the step from the body to the bar.
    g.fillRect (r.getX(), r.getY(), r.getWidth(), 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.9f));
    g.fillRect (r.getX(), r.getY() + 1.0f, r.getWidth(), 1.0f);

    // A short accent rule at the right end.
    g.setColour (palette::accent);
    // The accent rule runs from x 1136 to 1180 and a grey dash from 1112 to 1128. Both are 2 px
    // tall, centred on the bar's middle at y 714.5.
    g.fillRoundedRectangle (r.getRight() - 64.0f, r.getCentreY() - 1.0f, 44.0f, 2.0f, 1.0f);
    g.setColour (palette::grey40);
    g.fillRoundedRectangle (r.getRight() - 88.0f, r.getCentreY() - 1.0f, 16.0f, 2.0f, 1.0f);
}

// The tuning's value windows, cut into the dark top bar: deeper than the
// bar, with a faint accent edge instead of the panels' light rim.
void drawTuningWindows (juce::Graphics& g)
{
    for (const auto& r : layout::tuningWindows)
    {
        const auto corner = 4.0f;
        const auto shape = roundedRect (r, corner);

        g.setColour (juce::Colours::black);
        g.fillPath (shape);
        // Pure black plus an inner shadow makes these windows darker than the bar's own gradient
        // around them.
        drawInnerShadow (g, shape, juce::Colours::black, 3, { 0, 1 });

        g.setColour (palette::accent.withAlpha (0.3f));
        g.strokePath (roundedRect (r.reduced (0.5f), corner), juce::PathStrokeType (1.0f));
    }
}

// A raised key: a dark body lit along its top edge, casting a short shadow,
// so that it reads as something to press on the dark bar and on the light panel alike.
void drawKeyFace (juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto corner = 4.0f;
    const auto shape = roundedRect (r, corner);

    // A short, tight shadow 1 px down lifts the key off whatever is beneath it.
    drawDropShadow (g, shape, juce::Colours::black.withAlpha (0.55f), 2, { 0, 1 });

    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff313131), r.getY(), juce::Colour (0xff171717), r.getBottom()));
    g.fillPath (shape);

    juce::ColourGradient bevel (juce::Colours::white.withAlpha (0.16f), 0.0f, r.getY(),
                                juce::Colours::white.withAlpha (0.0f), 0.0f, r.getY() + r.getHeight() * 0.6f, false);
    g.setGradientFill (bevel);
    // Like the panel bevel, this is a stroke fading out over the top 60% of the key, so only the
    // upper edge catches light.
    g.strokePath (roundedRect (r.reduced (1.0f), corner - 1.0f), juce::PathStrokeType (1.0f));

    g.setColour (juce::Colours::black.withAlpha (0.9f));
    g.strokePath (roundedRect (r.reduced (0.5f), corner), juce::PathStrokeType (1.0f));
}

void drawKeyFaces (juce::Graphics& g)
{
    // Each rectangle is converted to float coordinates. renderBackground calls this after both
    // bars, so the keys lie on top of them.
    for (const auto& r : KeyFaces::all)
        drawKeyFace (g, r.toFloat());
}

void drawDestructorTitle (juce::Graphics& g, const Fonts& fonts)
{
    const auto font = juce::Font (fonts.regular).withHeight (16.0f);
    const auto r = layout::destructorTitle;

    g.setFont (font);
    g.setColour (palette::titleText);
    // false turns off ellipsis shortening for this fixed title.
    g.drawText ("DESTRUCTOR 808", r, juce::Justification::centredLeft, false);
}

} // namespace

// The window's 1200 x 730 design, drawn at the given multiple of its size:
// shapes and text stay sharp, the grain and the soft shadows are enlarged.
juce::Image renderBackground (const Fonts& fonts, int scale)
{
    // scale should be at least 1. A scale of 1 gives 1200 x 730 and 2 gives 2400 x 1460. The
    // cleared image stays transparent wherever nothing is drawn.
    juce::Image image (juce::Image::ARGB, imageWidth * scale, imageHeight * scale, true);
    // The grain is made once at design size and shared by the chassis, panels and bottom bar.
    const auto grain = createBrushedGrain (imageWidth, imageHeight);

    juce::Graphics g (image);
    // All later drawing uses design-pixel coordinates. Shapes and text are rasterised at the full
    // output size.
    g.addTransform (juce::AffineTransform::scale (static_cast<float> (scale)));
    // High-quality resampling smooths the design-size grain as the transform enlarges it.
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    drawChassis (g, grain);

    for (auto panel : { layout::basicPanel, layout::pitchPanel, layout::envelopePanel,
                        layout::presetPanel, layout::destructorPanel })
        drawPanel (g, grain, panel, 10.0f);

    // A smaller corner than the panels, since the strip is only 29 px tall.
    drawPanel (g, grain, layout::readoutStrip, 6.0f);

    // The envelope group: picture at the top, its title and sliders below a groove.
    drawGroove (g, layout::envelopePanel.getX() + 12.0f, layout::envelopePanel.getRight() - 12.0f, 254.0f);
    // The picture frame is 3 px larger on each side. Its zero line is 20 px above the picture's
    // bottom (y 230), with a 40 px grid.
    drawScreen (g, layout::envelopePicture.expanded (3.0f), 7.0f, layout::envelopePicture.getBottom() - 20.0f, 40.0f);

    // Marks sit 5 px inside the left edge of their panels (8 + 5 = 13, 448 + 5 = 453), at the
    // title heights. The destructor's mark is red and centred on its title box at y 273.
    drawTitleMark (g, 13.0f, 95.0f, palette::accent);
    drawTitleMark (g, 13.0f, 275.0f, palette::accent);
    drawTitleMark (g, 453.0f, 275.0f, palette::accent);
    drawTitleMark (g, 772.0f, layout::destructorTitle.getCentreY(), juce::Colour (0xffff3b30));

    drawScreen (g, layout::waveScreen, 10.0f, layout::waveCentreY, 40.0f);
    drawValueWindows (g);
    drawKeyboardBed (g);
    drawBottomBar (g, grain);
    // The top bar comes after the panels so its shadow falls on them. The tuning windows follow
    // it, because they sink into it. The key faces come after both bars, and the title is drawn
    // last so nothing covers its text.
    drawTopBar (g, fonts);
    drawTuningWindows (g);
    drawKeyFaces (g);
    drawDestructorTitle (g, fonts);

    return image;
}

//==============================================================================
// Preview: the artwork with stand-ins for what the window draws over it, used to
// judge legibility and balance. Not part of the shipped image.

namespace
{
// A 60 x 105 bar filled from the bottom in proportion to value (0 to 1). The value text sits in
// the 20 px below the bar, and the caption in the next 20 px, 80 wide and centred on the slider.
void drawPreviewSlider (juce::Graphics& g, const juce::Font& font, float x, float y, const juce::String& caption, float value)
{
    const juce::Rectangle<float> bar { x, y, 60.0f, 105.0f };
    g.setColour (juce::Colour (0xff303030).withAlpha (0.15f));
    g.fillRect (bar);
    g.setColour (palette::accent.withAlpha (0.8f));
    // Example: a value of 0.8 moves the fill's top 84 px above the bottom of the 105 px bar.
    g.fillRect (bar.withTop (bar.getBottom() - bar.getHeight() * value));
    g.setColour (juce::Colour (0xff9a9a9a));
    g.setFont (font.withHeight (12.0f));
    g.drawText (juce::String (value, 2), juce::Rectangle<float> (x, y + 105.0f, 60.0f, 20.0f), juce::Justification::centred);
    g.setColour (juce::Colour (0xff585858));
    g.drawText (caption, juce::Rectangle<float> (x - 10.0f, y + 125.0f, 80.0f, 20.0f), juce::Justification::centred);
}
} // namespace

juce::Image renderPreview (const juce::Image& background, const Fonts& fonts)
{
    // The drawing goes onto a copy, so the background passed in is left unchanged. No transform is
    // set, so these design coordinates line up only with a background rendered at scale 1.
    auto image = background.createCopy();
    juce::Graphics g (image);
    const auto font = juce::Font (fonts.regular);

    // label insets the text 5 px on each side, left-aligned and centred vertically in its box.
    auto label = [&] (const juce::String& text, float x, float y, float w, float h, juce::Colour c, float size)
    {
        g.setColour (c);
        g.setFont (font.withHeight (size));
        g.drawText (text, juce::Rectangle<float> (x + 5.0f, y, w - 10.0f, h), juce::Justification::centredLeft);
    };

    label ("Basic Control 808", 20, 80, 400, 30, juce::Colour (0xff303030), 16.0f);
    label ("Pitch & Saturation", 20, 260, 400, 30, juce::Colour (0xff303030), 16.0f);
    label ("Envelope (ADSR)", 460, 260, 400, 30, juce::Colour (0xff303030), 16.0f);

    const char* basic[] = { "Gain", "Tune", "Glide", "Drive", "Tone", "Grit" };
    // Fill levels step from 0.2 to 0.8 in steps of 0.12.
    for (int i = 0; i < 6; ++i)
        drawPreviewSlider (g, font, layout::topRowSliderX[i], 100.0f, basic[i], 0.2f + 0.12f * (float) i);

    g.setColour (juce::Colour (0xff404040));
    g.drawRect (juce::Rectangle<float> (248, 88, 14, 14), 1.0f);
    label ("Legato", 260, 85, 90, 20, juce::Colour (0xff585858), 12.0f);

    const char* pitch[] = { "Pitch", "Speed", "Slide", "Bend", "Vel" };
    for (int i = 0; i < 5; ++i)
        drawPreviewSlider (g, font, layout::bottomRowSliderX[i], 280.0f, pitch[i], 0.3f + 0.1f * (float) i);

    g.setColour (juce::Colour (0xff404040));
    g.fillRect (346, 315, 90, 20);
    g.fillRect (346, 405, 90, 20);
    label ("Curve", 346, 290, 90, 20, juce::Colour (0xff585858), 12.0f);
    label ("Mode", 346, 380, 90, 20, juce::Colour (0xff585858), 12.0f);

    {
        const auto pic = layout::envelopePicture;
        juce::Path env;
        // A closed envelope shape. It rises from the bottom-left to a peak 40 px in, falls to a
        // sustain level 70 px below the top, holds until 200 px, then drops to the bottom-right.
        // Closing it along the bottom lets it be filled.
        env.startNewSubPath (pic.getX(), pic.getBottom());
        env.lineTo (pic.getX() + 40.0f, pic.getY() + 10.0f);
        env.lineTo (pic.getX() + 110.0f, pic.getY() + 70.0f);
        env.lineTo (pic.getX() + 200.0f, pic.getY() + 70.0f);
        env.lineTo (pic.getRight(), pic.getBottom());
        env.closeSubPath();
        g.setColour (palette::accent.withAlpha (0.3f));
        g.fillPath (env);
        g.setColour (palette::lineBlue);
        g.strokePath (env, juce::PathStrokeType (1.5f));
    }

    const char* adsr[] = { "Attack", "Decay", "Sustain", "Release" };
    // These x values equal bottomRowSliderX entries 5 to 8, and destructorX equals entries 9 to
    // 13.
    const float adsrX[] = { 460, 532, 608, 680 };
    for (int i = 0; i < 4; ++i)
        drawPreviewSlider (g, font, adsrX[i], 280.0f, adsr[i], 0.3f + 0.1f * (float) i);

    const char* destructor[] = { "Crush", "Fold", "Clip", "Mix", "Out" };
    const float destructorX[] = { 780, 860, 940, 1020, 1100 };
    // Fill levels fall from 0.6 to 0.2.
    for (int i = 0; i < 5; ++i)
        drawPreviewSlider (g, font, destructorX[i], 280.0f, destructor[i], 0.6f - 0.1f * (float) i);

    label ("SETTINGS", 760, 82, 140, 16, juce::Colour (0xff818181), 12.0f);
    label ("Current preset:", 760, 100, 140, 16, juce::Colour (0xff818181), 12.0f);
    label ("Deep Sub 01", 760, 116, 140, 16, palette::accent, 13.0f);
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (910, 100, 130, 40, 6.0f);
    g.fillRoundedRectangle (1047, 100, 130, 40, 6.0f);
    label ("PRESETS", 760, 138, 140, 16, juce::Colour (0xff818181), 12.0f);
    g.setColour (palette::accent);
    g.fillRect (760, 145, 240, 1);
    label ("808 Presets", 760, 160, 140, 20, juce::Colour (0xff818181), 13.0f);
    g.setColour (juce::Colour (0xff404040));
    g.fillRect (765, 186, 200, 24);
    g.fillRect (975, 186, 202, 24);
    g.setColour (juce::Colours::white);
    g.fillRect (765, 222, 260, 24);
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (1035, 222, 68, 24, 4.0f);
    g.fillRoundedRectangle (1109, 222, 68, 24, 4.0f);

    {
        juce::Path wave;
        // 1161 points, one per pixel from x 20 to 1180, spanning the wave screen.
        for (int i = 0; i <= 1160; ++i)
        {
            const float x = 20.0f + (float) i;
            // The minus sign makes the wave rise first, since y grows downward. The sine's period
            // is 2π / 0.045 ≈ 140 px. The exp term shrinks the 38 px amplitude to about 14 px by i
            // = 700. The wave is centred on 505, the screen's zero line.
            const float y = 505.0f - 38.0f * std::sin ((float) i * 0.045f) * std::exp (-(float) i / 700.0f);
            if (i == 0)
                wave.startNewSubPath (x, y);
            else
                wave.lineTo (x, y);
        }

        // A blue glow, then a red shadow 2 px down, both drawn before the line so it sits on them.
        drawDropShadow (g, wave, juce::Colour (0xff0060ff).withAlpha (0.9f), 4, { 0, 0 });
        drawDropShadow (g, wave, juce::Colour (0xffff2020).withAlpha (0.5f), 8, { 0, 2 });
        g.setColour (palette::lineBlue);
        g.strokePath (wave, juce::PathStrokeType (1.5f));
    }

    const char* readouts[] = { "Note:", "Freq:", "Velocity:", "Level:", "Peak:", "CPU:" };
    for (int i = 0; i < 6; ++i)
    {
        // Six columns 195 px apart, starting at x 20 and ending at 995. The same value text sits
        // 70 px to the right of each caption.
        const float x = 20.0f + (float) i * 195.0f;
        label (readouts[i], x, 560, 80, 25, juce::Colour (0xff262626), 13.0f);
        label ("C1  32.7", x + 70.0f, 560, 110, 25, juce::Colour (0xff262626), 13.0f);
    }

    {
        const auto kb = layout::keyboard;
        g.setColour (juce::Colours::white);
        g.fillRoundedRectangle (kb, 6.0f);
        // 42 white keys across 1160 px, each about 27.6 px wide.
        const float keyWidth = kb.getWidth() / 42.0f;
        g.setColour (juce::Colour (0xff909090));
        // Divider lines only between keys (1 to 41); the outer edges get the outline instead.
        for (int i = 1; i < 42; ++i)
            g.fillRect (kb.getX() + keyWidth * (float) i, kb.getY(), 1.0f, kb.getHeight());
        g.setColour (juce::Colours::black);
        for (int i = 0; i < 42; ++i)
        {
            // Within each group of seven white keys, no black key follows positions 2 and 6, which
            // leaves five per group. Key 41 is at position 6, so no black key runs past the right
            // edge.
            const int n = i % 7;
            if (n == 2 || n == 6)
                continue;
            // Each black key spans i + 0.68 to i + 1.32 key widths, centring it on the line
            // between keys i and i + 1. It takes 60% of the height.
            g.fillRect (kb.getX() + keyWidth * ((float) i + 0.68f), kb.getY(), keyWidth * 0.64f, kb.getHeight() * 0.6f);
        }
        // The outline is drawn last, over the key ends and the divider lines.
        g.drawRoundedRectangle (kb, 6.0f, 2.0f);
    }

    label ("Version:", 15, 699, 70, 30, juce::Colour (0xff101010), 10.0f);
    label ("1.0.0", 85, 699, 70, 30, juce::Colour (0xff101010), 10.0f);

    return image;
}
} // namespace artwork
