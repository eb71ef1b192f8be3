#include "WaveGlow.h"

namespace
{
// The glows are soft enough to compute at a quarter of the display's
// resolution: enlarged again, they differ from half resolution by at most 8
// of 255 in any channel.
constexpr int scale = 4;

struct Glow
{
    juce::Colour colour;
    int shadowRadius;
};

// A framework drop shadow of radius r blurs with r passes of a three-tap
// average: a Gaussian of variance 2r/3 pixels squared, divided by the square
// of the reduction at reduced resolution.
float varianceAtReducedResolution (int shadowRadius)
{
    return 2.0f * static_cast<float> (shadowRadius) / 3.0f / static_cast<float> (scale * scale);
}

// Widths of three box passes whose variances add up to the Gaussian's.
std::array<int, 3> boxWidths (float variance)
{
    constexpr int passes = 3;
    const auto ideal = std::sqrt (12.0f * variance / passes + 1.0f);
    auto lower = static_cast<int> (std::floor (ideal));

    if (lower % 2 == 0)
        --lower;

    const auto upper = lower + 2;
    const auto lowerCount = juce::roundToInt ((12.0f * variance - passes * lower * lower - 4.0f * passes * lower - 3.0f * passes)
                                              / (-4.0f * lower - 4.0f));
    std::array<int, 3> widths {};

    for (int i = 0; i < passes; ++i)
        widths[static_cast<size_t> (i)] = i < lowerCount ? lower : upper;

    return widths;
}

} // namespace

void WaveGlow::Plane::setSize (int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
    values.resize (static_cast<size_t> (width) * static_cast<size_t> (height));
}

juce::Image WaveGlow::reused (juce::Image& kept, juce::Image::PixelFormat format, int width, int height)
{
    if (! kept.isValid() || kept.getWidth() < width || kept.getHeight() < height)
        kept = juce::Image (format, juce::jmax (width, kept.getWidth()), juce::jmax (height, kept.getHeight()), false);

    return kept.getClippedImage ({ width, height });
}

// One box pass of the given odd width along the rows, then one down the
// columns; pixels beyond the edges count as empty. Running sums make the cost
// independent of the width, and the column pass walks whole rows at a time.
void WaveGlow::boxPass (int width)
{
    const auto half = width / 2;
    const auto reciprocal = juce::roundToInt (65536.0f / static_cast<float> (width)); // a division per pixel would dominate
    const auto average = [reciprocal] (int sum)
    {
        return (sum * reciprocal + 32768) >> 16;
    };

    for (int y = 0; y < plane.height; ++y)
    {
        const auto* in = plane.row (y);
        auto* out = scratch.row (y);
        int sum = 0;

        for (int i = 0; i < juce::jmin (half, plane.width); ++i)
            sum += in[i];

        for (int i = 0; i < plane.width; ++i)
        {
            sum += i + half < plane.width ? in[i + half] : 0;
            out[i] = average (sum);
            sum -= i - half >= 0 ? in[i - half] : 0;
        }
    }

    columnSums.assign (static_cast<size_t> (plane.width), 0);
    auto& sums = columnSums;

    for (int y = 0; y < juce::jmin (half, plane.height); ++y)
        for (int x = 0; x < plane.width; ++x)
            sums[static_cast<size_t> (x)] += scratch.row (y)[x];

    for (int y = 0; y < plane.height; ++y)
    {
        if (y + half < plane.height)
        {
            const auto* entering = scratch.row (y + half);

            for (int x = 0; x < plane.width; ++x)
                sums[static_cast<size_t> (x)] += entering[x];
        }

        auto* out = plane.row (y);

        for (int x = 0; x < plane.width; ++x)
            out[x] = average (sums[static_cast<size_t> (x)]);

        if (y - half >= 0)
        {
            const auto* leaving = scratch.row (y - half);

            for (int x = 0; x < plane.width; ++x)
                sums[static_cast<size_t> (x)] -= leaving[x];
        }
    }
}

juce::Image WaveGlow::blurred (const juce::Image& source, float variance)
{
    const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
    plane.setSize (in.width, in.height);
    scratch.setSize (in.width, in.height);

    for (int y = 0; y < plane.height; ++y)
        for (int x = 0; x < plane.width; ++x)
            plane.row (y)[x] = *in.getPixelPointer (x, y);

    for (const auto width : boxWidths (variance))
        if (width > 1)
            boxPass (width);

    auto result = reused (glow, juce::Image::SingleChannel, plane.width, plane.height);
    juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < plane.height; ++y)
        for (int x = 0; x < plane.width; ++x)
            *out.getPixelPointer (x, y) = static_cast<juce::uint8> (juce::jmin (255, plane.row (y)[x]));

    return result;
}

// Bilinear enlargement of premultiplied ARGB pixels, as two simple passes.
void WaveGlow::enlarge (const juce::Image& small, const juce::Image& target)
{
    const juce::Image::BitmapData source (small, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData dest (target, juce::Image::BitmapData::writeOnly);
    jassert (source.pixelStride == 4 && dest.pixelStride == 4);

    const auto rowValues = static_cast<size_t> (dest.width) * 4;
    wideRows.resize (static_cast<size_t> (source.height) * rowValues);

    for (int sy = 0; sy < source.height; ++sy)
    {
        const auto* in = source.getLinePointer (sy);
        auto* wide = wideRows.data() + static_cast<size_t> (sy) * rowValues;

        for (int x = 0; x < dest.width; ++x)
        {
            const auto sx = juce::jmin (x / scale, source.width - 2);
            const auto fx = x % scale;

            for (int c = 0; c < 4; ++c)
                wide[x * 4 + c] = static_cast<juce::uint16> (in[sx * 4 + c] * (scale - fx) + in[sx * 4 + 4 + c] * fx);
        }
    }

    for (int y = 0; y < dest.height; ++y)
    {
        const auto sy = juce::jmin (y / scale, source.height - 2);
        const auto fy = static_cast<juce::uint32> (y % scale);
        const auto* upper = wideRows.data() + static_cast<size_t> (sy) * rowValues;
        const auto* lower = upper + rowValues;
        auto* out = dest.getLinePointer (y);

        for (size_t i = 0; i < rowValues; ++i)
            out[i] = static_cast<juce::uint8> ((upper[i] * (scale - fy) + lower[i] * fy) / (scale * scale));
    }
}
// The curve's extent plus three standard deviations of the wider glow.
int WaveGlow::reach()
{
    return juce::roundToInt (3.0f * std::sqrt (varianceAtReducedResolution (50)) * static_cast<float> (scale)) + scale;
}

void WaveGlow::draw (juce::Graphics& g, const juce::Path& wave, juce::Rectangle<int> bounds)
{
    // Only the band the glows reach.
    const auto area = wave.getBounds().getSmallestIntegerContainer().expanded (reach()).getIntersection (bounds);

    if (area.getWidth() < 2 * scale || area.getHeight() < 2 * scale)
        return;

    const auto smallWidth = area.getWidth() / scale + 2;
    const auto smallHeight = area.getHeight() / scale + 2;

    auto shape = wave;
    shape.applyTransform (juce::AffineTransform::translation (static_cast<float> (-area.getX()), static_cast<float> (-area.getY()))
                              .scaled (1.0f / static_cast<float> (scale)));

    auto smallMask = reused (mask, juce::Image::SingleChannel, smallWidth, smallHeight);
    smallMask.clear (smallMask.getBounds());
    {
        juce::Graphics maskGraphics (smallMask);
        maskGraphics.setColour (juce::Colours::white);
        maskGraphics.fillPath (shape);
    }

    auto smallTinted = reused (tinted, juce::Image::ARGB, smallWidth, smallHeight);
    smallTinted.clear (smallTinted.getBounds());
    {
        juce::Graphics tintGraphics (smallTinted);

        for (const auto& layer : { Glow { juce::Colour (0x1afe0036), 50 }, Glow { juce::Colour (0x3300a8ff), 20 } })
        {
            tintGraphics.setColour (layer.colour);
            tintGraphics.drawImageAt (blurred (smallMask, varianceAtReducedResolution (layer.shadowRadius)), 0, 0, true);
        }
    }

    const auto target = reused (enlarged, juce::Image::ARGB, area.getWidth(), area.getHeight());
    enlarge (smallTinted, target);
    g.drawImageAt (target, area.getX(), area.getY());
}
