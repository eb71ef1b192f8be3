#include "InstallerArtwork.h"

#include <cmath>

namespace artwork
{
namespace
{
// An 808 in a box: a sine that starts high and drops to its note while it
// fades, as the wave screen shows it.
juce::Path wavePath (juce::Rectangle<float> box, float cycles)
{
    juce::Path path;
    constexpr int points = 400;
    auto phase = 0.0f;

    for (int i = 0; i <= points; ++i)
    {
        const auto t = (float) i / (float) points;
        const auto level = std::exp (-1.1f * t) * std::min (1.0f, t * 40.0f);
        const auto y = box.getCentreY() - 0.5f * box.getHeight() * level * std::sin (phase);
        const auto x = box.getX() + t * box.getWidth();

        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);

        // The pitch drop: twice the final rate at the start, settling within the first third.
        const auto rate = 1.0f + std::exp (-6.0f * t);
        phase += rate * juce::MathConstants<float>::twoPi * cycles / (1.45f * (float) points);
    }

    return path;
}

// The wave as the screen draws it: a wide soft glow, then a bright core.
void drawGlowingWave (juce::Graphics& g, const juce::Path& wave, float thickness, float glowLevel = 0.9f)
{
    juce::Path stroke;
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (stroke, wave);

    const auto glow = juce::jmax (1, juce::roundToInt (thickness * 1.6f));
    drawDropShadow (g, stroke, palette::accent.withAlpha (glowLevel), glow, { 0, 0 });
    g.setColour (palette::accent);
    g.fillPath (stroke);

    juce::Path core;
    juce::PathStrokeType (thickness * 0.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (core, wave);
    g.setColour (palette::lineBlue);
    g.fillPath (core);
}

// The top bar's surface: dark from top to bottom, fine machined lines, and
// the accent rule along its lower edge.
void drawBarSurface (juce::Graphics& g, juce::Rectangle<float> r, float ruleY)
{
    g.setGradientFill (juce::ColourGradient::vertical (palette::black20, r.getY(), palette::black0c, r.getBottom()));
    g.fillRect (r);

    g.setColour (juce::Colours::white.withAlpha (0.018f));

    for (auto y = r.getY() + 3.0f; y < r.getBottom() - 2.0f; y += 3.0f)
        g.fillRect (r.getX(), y, r.getWidth(), 1.0f);

    juce::ColourGradient rule (palette::accent.withAlpha (0.0f), r.getX(), 0.0f, palette::accent.withAlpha (0.0f), r.getRight(), 0.0f, false);
    rule.addColour (0.12, palette::accent);
    rule.addColour (0.88, palette::accent);
    g.setGradientFill (rule);
    g.fillRect (r.getX(), ruleY, r.getWidth(), 1.0f);
}

juce::Path logoPath (const Fonts& fonts, float height, float centreX, float baseline)
{
    const auto font = juce::Font (fonts.bold).withHeight (height).withExtraKerningFactor (0.06f);
    auto logo = textPath (font, "BRUMORA", 0.0f, baseline);
    logo.applyTransform (juce::AffineTransform::translation (centreX - logo.getBounds().getCentreX(), 0.0f));
    return logo;
}

void drawLogo (juce::Graphics& g, const juce::Path& logo)
{
    const auto bounds = logo.getBounds();
    drawDropShadow (g, logo, palette::accent.withAlpha (0.45f), 4, { 0, 0 });
    drawDropShadow (g, logo, juce::Colours::black.withAlpha (0.9f), 1, { 0, 1 });
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xfff6f6f6), bounds.getY(), juce::Colour (0xffb9b9b9), bounds.getBottom()));
    g.fillPath (logo);
}
} // namespace

juce::Image renderIcon (int size)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    const auto s = (float) size;
    const auto small = size <= 32;

    // The screen: a dark rounded tile with a lit top edge and a dark rim.
    const auto tile = juce::Rectangle<float> (s, s).reduced (small ? 0.0f : s * 0.04f);
    const auto corner = s * 0.18f;
    const auto shape = roundedRect (tile, corner);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff2a2e33), tile.getY(), palette::black0c, tile.getBottom()));
    g.fillPath (shape);

    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (shape);

        // The accent glow behind the wave, as behind the window's logo.
        juce::ColourGradient glow (palette::accent.withAlpha (0.22f), tile.getCentreX(), tile.getCentreY(),
                                   palette::accent.withAlpha (0.0f), tile.getRight(), tile.getCentreY(), true);
        g.setGradientFill (glow);
        g.fillRect (tile);

        if (! small)
        {
            g.setColour (palette::accent.withAlpha (0.16f));
            g.fillRect (tile.getX(), tile.getCentreY(), tile.getWidth(), juce::jmax (1.0f, s / 128.0f));
        }
    }

    // Fewer cycles and thicker lines as the icon gets smaller, so the wave
    // still reads as one clear stroke at 16 px.
    const auto tiny = size <= 16;
    const auto waveBox = tile.reduced (tile.getWidth() * (small ? 0.12f : 0.14f), tile.getHeight() * (small ? 0.22f : 0.24f));
    const auto cycles = tiny ? 1.5f : (small ? 2.0f : 3.0f);
    const auto thickness = tiny ? 1.5f : s * (small ? 0.075f : 0.045f);
    drawGlowingWave (g, wavePath (waveBox, cycles), thickness, tiny ? 0.5f : 0.9f);

    g.setColour (juce::Colours::white.withAlpha (0.10f));
    g.strokePath (roundedRect (tile.reduced (0.5f), corner), juce::PathStrokeType (juce::jmax (1.0f, s / 128.0f)));
    return image;
}

juce::Image renderWizardPicture (const Fonts& fonts)
{
    juce::Image image (juce::Image::RGB, 164, 314, true);
    juce::Graphics g (image);
    const juce::Rectangle<float> page (164.0f, 314.0f);
    drawBarSurface (g, page, 300.0f);

    const auto icon = renderIcon (96);
    g.drawImageAt (icon, 34, 34);

    drawLogo (g, logoPath (fonts, 22.0f, page.getCentreX(), 168.0f));

    const auto tagFont = juce::Font (fonts.regular).withHeight (10.0f).withExtraKerningFactor (0.28f);
    auto tag = textPath (tagFont, "808 SUB BASS", 0.0f, 190.0f);
    tag.applyTransform (juce::AffineTransform::translation (page.getCentreX() - tag.getBounds().getCentreX(), 0.0f));
    drawDropShadow (g, tag, palette::accent.withAlpha (0.5f), 2, { 0, 0 });
    g.setColour (palette::accent);
    g.fillPath (tag);

    drawGlowingWave (g, wavePath ({ 14.0f, 224.0f, 136.0f, 48.0f }, 4.0f), 1.6f);
    return image;
}

juce::Image renderHeaderPicture (const Fonts& fonts)
{
    juce::Image image (juce::Image::RGB, 150, 57, true);
    juce::Graphics g (image);
    const juce::Rectangle<float> header (150.0f, 57.0f);
    drawBarSurface (g, header, 53.0f);
    g.drawImageAt (renderIcon (32), 8, 11);
    auto logo = logoPath (fonts, 15.0f, 0.0f, 34.0f);
    logo.applyTransform (juce::AffineTransform::translation (46.0f - logo.getBounds().getX(), 0.0f));
    drawLogo (g, logo);
    return image;
}
} // namespace artwork
