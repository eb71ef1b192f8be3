/*
 * Produces the artwork's soft shadows and shapes: a path is filled white into a single-channel
 * mask, blurred by three box passes along every row and then every column, and the mask is drawn
 * through in a colour. Drop shadows draw the blurred shape itself, offset; inner shadows blur
 * everything around the shape and clip the result to the shape. A typeface loader and helpers that
 * turn rectangles and text into paths sit alongside.
 */
#include "ArtworkDrawing.h"

namespace artwork
{
juce::Typeface::Ptr loadTypeface (const juce::File& file)
{
    juce::MemoryBlock data;

    // An unreadable or empty file gives a null typeface, so callers must check before using it.
    if (! file.loadFileAsData (data) || data.getSize() == 0)
        return nullptr;

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

// Each pass is a running sum over a window of 2 * radius + 1 samples, with indices clamped to the
// line's ends so edge values repeat. For radius 1 the scale is 1/3 and the first output is (d0 +
// d0 + d1) / 3. Length must be at least one; stride lets the same loop walk a column.
void boxBlurLine (float* data, int length, int stride, int radius, std::vector<float>& scratch)
{
    scratch.resize ((size_t) length);
    const float scale = 1.0f / (float) (2 * radius + 1);

    for (int pass = 0; pass < 3; ++pass)
    {
        float sum = 0.0f;

        for (int i = -radius; i <= radius; ++i)
            sum += data[juce::jlimit (0, length - 1, i) * stride];

        for (int i = 0; i < length; ++i)
        {
            scratch[(size_t) i] = sum * scale;
            // Slides the window one step right: the entering sample is clamped to the last index
            // and the leaving one to the first.
            sum += data[juce::jmin (length - 1, i + radius + 1) * stride];
            sum -= data[juce::jmax (0, i - radius) * stride];
        }

        // Results are copied back only after the whole line is done, so later outputs never read
        // blurred values.
        for (int i = 0; i < length; ++i)
            data[i * stride] = scratch[(size_t) i];
    }
}

juce::Image blurredMask (const juce::Path& shape, juce::Rectangle<int> area, int radius)
{
    // The image is cleared, so everything outside the path starts at zero alpha.
    juce::Image mask (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);

    {
        juce::Graphics g (mask);
        g.setColour (juce::Colours::white);
        // Shifting by minus the area's corner puts the area's top-left at the mask's origin.
        g.fillPath (shape, juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));
    }

    if (radius <= 0)
        return mask;

    const int w = area.getWidth();
    const int h = area.getHeight();
    std::vector<float> values ((size_t) (w * h));
    std::vector<float> scratch;

    juce::Image::BitmapData pixels (mask, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            values[(size_t) (y * w + x)] = (float) *pixels.getPixelPointer (x, y);

    for (int y = 0; y < h; ++y)
        boxBlurLine (values.data() + y * w, w, 1, radius, scratch);

    // A stride of w walks down a column of the row-major buffer, making the blur separable: rows
    // first, then columns.
    for (int x = 0; x < w; ++x)
        boxBlurLine (values.data() + x, h, w, radius, scratch);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            *pixels.getPixelPointer (x, y) = (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (values[(size_t) (y * w + x)]));

    return mask;
}

void drawDropShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius, juce::Point<int> offset)
{
    // Three passes of radius r spread the mask up to 3r pixels past the shape, so the area grows
    // by that much plus a margin to keep the blur from being cut off.
    const auto area = shape.getBounds().getSmallestIntegerContainer().expanded (radius * 3 + 2);
    const auto mask = blurredMask (shape, area, radius);

    g.setColour (colour);
    // With its last argument true, the single-channel mask only sets the alpha and the fill comes
    // from the current colour.
    g.drawImageAt (mask, area.getX() + offset.x, area.getY() + offset.y, true);
}

void drawInnerShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius, juce::Point<int> offset)
{
    const auto area = shape.getBounds().getSmallestIntegerContainer().expanded (radius * 3 + 8);

    // The rectangle plus the shape under even-odd winding fills everything in the area except the
    // shape; blurred, that surround bleeds inwards across the shape's rim.
    juce::Path surround;
    surround.addRectangle (area.toFloat());
    surround.addPath (shape);
    surround.setUsingNonZeroWinding (false);

    const auto mask = blurredMask (surround, area, radius);

    // The saved state undoes the clip to the shape when the function returns. A positive offset.y
    // moves the surround down, so the shadow lies heavier along the shape's top edge.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (shape);
    g.setColour (colour);
    g.drawImageAt (mask, area.getX() + offset.x, area.getY() + offset.y, true);
}

juce::Path roundedRect (juce::Rectangle<float> r, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (r, corner);
    return p;
}

juce::Path textPath (const juce::Font& font, const juce::String& text, float x, float baseline)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, x, baseline);
    juce::Path p;
    glyphs.createPath (p);
    return p;
}
} // namespace artwork
