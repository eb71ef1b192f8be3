#include "WaveGlow.h"

namespace
{
// The glows are soft enough to compute at a quarter of the frame's
// resolution; enlarged again, they differ from full resolution by a few
// levels of 255 at most.
constexpr int scale = 4;

struct Glow
{
    juce::Colour colour;
    int shadowRadius;
};

const std::array<Glow, 2> glows { Glow { juce::Colour (0x1afe0036), 50 }, Glow { juce::Colour (0x3300a8ff), 20 } };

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

// Reduced pixel i covers frame pixels [4i - 4, 4i) of the glow's area, so the
// frame pixel k lies between reduced pixels (k + 2) / 4 and the one after,
// 5, 7, 1 or 3 eighths of the way along.
int lowerNeighbour (int k)
{
    return (k + 2) / scale;
}

int eighthsAlong (int k)
{
    return (2 * k + 5) % 8;
}
} // namespace

void WaveGlow::Plane::setSize (int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
    values.resize (static_cast<size_t> (width) * static_cast<size_t> (height));
}

int WaveGlow::reach()
{
    // Two standard deviations of the wider glow: beyond them the glows are
    // faint enough to move no pixel by a level.
    return juce::roundToInt (2.0f * std::sqrt (varianceAtReducedResolution (50)) * static_cast<float> (scale)) + scale;
}

// The area between the curve and its rest line, as coverage of each reduced
// pixel: 255 where it is wholly inside.
void WaveGlow::fillMask (const WaveColumns& wave, juce::Rectangle<int> area)
{
    std::fill (mask.values.begin(), mask.values.end(), 0);

    const auto left = juce::jmax (wave.first, area.getX() - scale);
    const auto right = juce::jmin (wave.first + wave.columns(), area.getX() + scale * (mask.width - 1));
    constexpr auto levelsPerPixel = 255.0f / static_cast<float> (scale * scale);

    for (int x = left; x < right; ++x)
    {
        const auto index = static_cast<size_t> (x - wave.first);
        const auto height = 0.5f * (wave.heights[index] + wave.heights[index + 1]);
        const auto top = juce::jmin (height, wave.centre) - static_cast<float> (area.getY() - scale);
        const auto bottom = juce::jmax (height, wave.centre) - static_cast<float> (area.getY() - scale);
        const auto column = (x - area.getX() + scale) / scale;

        for (auto y = juce::jmax (0, static_cast<int> (top) / scale); y < mask.height && static_cast<float> (y * scale) < bottom; ++y)
        {
            const auto rowTop = static_cast<float> (y * scale);
            const auto inside = juce::jmin (bottom, rowTop + scale) - juce::jmax (top, rowTop);

            if (inside > 0.0f)
                mask.row (y)[column] += juce::roundToInt (inside * levelsPerPixel);
        }
    }
}

// One box pass of the given odd width along the rows, then one down the
// columns; pixels beyond the edges count as empty. Running sums make the cost
// independent of the width, and the column pass walks whole rows at a time.
void WaveGlow::boxPass (int width)
{
    // Sizes and pointers in locals: stores through the rows could otherwise
    // change the plane's size, as far as the compiler knows.
    const auto w = plane.width, h = plane.height;
    const auto half = width / 2;
    const auto reciprocal = juce::roundToInt (65536.0f / static_cast<float> (width)); // a division per pixel would dominate
    const auto average = [reciprocal] (int sum)
    {
        return (sum * reciprocal + 32768) >> 16;
    };

    for (int y = 0; y < h; ++y)
    {
        const auto* in = plane.row (y);
        auto* out = scratch.row (y);
        int sum = 0;

        for (int i = 0; i < juce::jmin (half, w); ++i)
            sum += in[i];

        for (int i = 0; i < w; ++i)
        {
            sum += i + half < w ? in[i + half] : 0;
            out[i] = average (sum);
            sum -= i - half >= 0 ? in[i - half] : 0;
        }
    }

    columnSums.assign (static_cast<size_t> (w), 0);
    auto* sums = columnSums.data();

    for (int y = 0; y < juce::jmin (half, h); ++y)
    {
        const auto* entering = scratch.row (y);

        for (int x = 0; x < w; ++x)
            sums[x] += entering[x];
    }

    for (int y = 0; y < h; ++y)
    {
        if (y + half < h)
        {
            const auto* entering = scratch.row (y + half);

            for (int x = 0; x < w; ++x)
                sums[x] += entering[x];
        }

        auto* out = plane.row (y);

        for (int x = 0; x < w; ++x)
            out[x] = average (sums[x]);

        if (y - half >= 0)
        {
            const auto* leaving = scratch.row (y - half);

            for (int x = 0; x < w; ++x)
                sums[x] -= leaving[x];
        }
    }
}

float WaveGlow::blurBy (float variance)
{
    auto applied = 0.0f;

    for (const auto width : boxWidths (variance))
    {
        if (width > 1)
            boxPass (width);

        applied += static_cast<float> (width * width - 1) / 12.0f;
    }

    return applied;
}

// Lays one blurred glow over the tinted planes, as the framework fills a
// colour through an alpha mask: premultiplied, the new layer over the old.
// The planes hold the colour each pixel adds and how much of the frame's own
// colour it keeps, in 256ths.
void WaveGlow::tint (int layer, const std::vector<int>& blurred)
{
    const auto& glow = glows[static_cast<size_t> (layer)];
    const auto strength = glow.colour.getFloatAlpha() / 255.0f;
    const float colour[] = { glow.colour.getRed() / 255.0f, glow.colour.getGreen() / 255.0f, glow.colour.getBlue() / 255.0f };
    const auto count = blurred.size();

    for (size_t i = 0; i < count; ++i)
    {
        const auto alpha = static_cast<float> (juce::jmin (255, blurred[i])) * strength;
        const auto keep = 1.0f - alpha;

        for (size_t c = 0; c < 3; ++c)
            added[c][i] = added[c][i] * keep + 255.0f * colour[c] * alpha;

        added[3][i] *= keep;
    }
}

// Enlarges the tinted planes along the rows once per frame, into rows laid
// out like the frame's bytes: the colour each byte gets added and the share it
// keeps, both in eighths. Frame pixels 4i - 2 to 4i + 1 lie between reduced
// pixels i and i + 1, 1, 3, 5 and 7 eighths of the way along; the rows start
// two pixels early so that every group is whole.
void WaveGlow::widen (int areaWidth)
{
    const auto width = static_cast<size_t> (mask.width);
    const auto groups = juce::jmin (static_cast<size_t> (areaWidth) / 4 + 2, width - 1);
    const size_t lanes[] = { juce::PixelRGB::indexR, juce::PixelRGB::indexG, juce::PixelRGB::indexB };

    wideStride = groups * 12;
    wideColour.resize (wideStride * static_cast<size_t> (mask.height));
    wideKeep.resize (wideColour.size());

    for (size_t y = 0; y < static_cast<size_t> (mask.height); ++y)
    {
        const auto start = y * width;
        auto* colour = wideColour.data() + y * wideStride;
        auto* keep = wideKeep.data() + y * wideStride;

        for (size_t i = 0; i < groups; ++i)
        {
            for (size_t t = 0; t < 4; ++t)
            {
                const auto right = static_cast<int> (2 * t + 1);
                const auto left = 8 - right;
                const auto at = (4 * i + t) * 3;
                const auto kept = static_cast<juce::uint16> (small[3][start + i] * left + small[3][start + i + 1] * right);

                for (size_t c = 0; c < 3; ++c)
                {
                    colour[at + lanes[c]] = static_cast<juce::uint16> (small[c][start + i] * left + small[c][start + i + 1] * right);
                    keep[at + c] = kept;
                }
            }
        }
    }
}

// Enlarges the widened rows down the columns for row `areaRow` of the glows'
// area and lays them over that row of the artwork. Both steps run over plain arrays of
// 16-bit integers, so the compiler does many bytes at once.
void WaveGlow::blendRow (int areaRow, const juce::uint8* artwork, juce::uint8* pixels, size_t bytes) const
{
    jassert (bytes + 6 <= wideStride);

    const auto upper = static_cast<size_t> (lowerNeighbour (areaRow)) * wideStride + 6;
    const auto lower = upper + wideStride;
    const auto down = static_cast<juce::uint16> (eighthsAlong (areaRow));
    const auto up = static_cast<juce::uint16> (8 - down);
    const auto* colourAbove = wideColour.data() + upper;
    const auto* colourBelow = wideColour.data() + lower;
    const auto* keepAbove = wideKeep.data() + upper;
    const auto* keepBelow = wideKeep.data() + lower;

    for (size_t i = 0; i < bytes; ++i)
    {
        const auto colour = static_cast<juce::uint16> (static_cast<juce::uint16> (colourAbove[i] * up + colourBelow[i] * down + 32) >> 6);
        const auto keep = static_cast<juce::uint16> (static_cast<juce::uint16> (keepAbove[i] * up + keepBelow[i] * down + 32) >> 6);
        const auto kept = static_cast<juce::uint16> (static_cast<juce::uint16> (artwork[i] * keep) >> 8);
        pixels[i] = static_cast<juce::uint8> (std::min<juce::uint16> (255, static_cast<juce::uint16> (colour + kept)));
    }
}

void WaveGlow::draw (const juce::Image::BitmapData& artwork, const juce::Image::BitmapData& frame, const WaveColumns& wave, float pixelScale,
                     juce::Range<int> rows)
{
    jassert (frame.pixelFormat == juce::Image::RGB && artwork.pixelFormat == juce::Image::RGB);
    jassert (artwork.width == frame.width && artwork.height == frame.height);

    rows = rows.getIntersectionWith ({ 0, frame.height });
    const auto area = prepare (wave, pixelScale, { frame.width, frame.height }, rows);
    const auto rowBytes = static_cast<size_t> (frame.width * frame.pixelStride);
    const auto left = static_cast<size_t> (area.getX() * frame.pixelStride);
    const auto middle = static_cast<size_t> (area.getWidth() * frame.pixelStride);

    for (auto y = rows.getStart(); y < rows.getEnd(); ++y)
    {
        const auto* from = artwork.getLinePointer (y);
        auto* to = frame.getLinePointer (y);

        if (y < area.getY() || y >= area.getBottom())
        {
            std::memcpy (to, from, rowBytes);
            continue;
        }

        std::memcpy (to, from, left);
        blendRow (y - area.getY(), from + left, to + left, middle);
        std::memcpy (to + left + middle, from + left + middle, rowBytes - left - middle);
    }
}

juce::Rectangle<int> WaveGlow::prepare (const WaveColumns& wave, float pixelScale, juce::Rectangle<int> bounds, juce::Range<int> rows)
{
    if (wave.columns() <= 0)
        return {};

    // Only the area the glows reach.
    const auto [lowest, highest] = std::minmax_element (wave.heights.begin(), wave.heights.end());
    const auto margin = static_cast<int> (std::ceil (static_cast<float> (reach()) * pixelScale));
    const auto top = static_cast<int> (std::floor (juce::jmin (*lowest, wave.centre))) - margin;
    const auto bottom = static_cast<int> (std::ceil (juce::jmax (*highest, wave.centre))) + margin;
    const auto area = juce::Rectangle<int>::leftTopRightBottom (wave.first - margin, top, wave.first + wave.columns() + margin, bottom)
                          .getIntersection (bounds);

    if (area.isEmpty() || rows.getIntersectionWith ({ area.getY(), area.getBottom() }).isEmpty())
        return {};

    const auto smallWidth = area.getWidth() / scale + 3;
    const auto smallHeight = area.getHeight() / scale + 3;
    mask.setSize (smallWidth, smallHeight);
    plane.setSize (smallWidth, smallHeight);
    scratch.setSize (smallWidth, smallHeight);

    for (size_t c = 0; c < 4; ++c)
        added[c].assign (mask.values.size(), c == 3 ? 1.0f : 0.0f);

    fillMask (wave, area);

    // Blurs add up, so the inner glow's blur is the first part of the outer's.
    const auto variance = [pixelScale] (const Glow& glow)
    {
        return varianceAtReducedResolution (glow.shadowRadius) * pixelScale * pixelScale;
    };

    plane.values = mask.values;
    const auto innerVariance = blurBy (variance (glows[1]));
    innerGlow = plane.values;
    blurBy (variance (glows[0]) - innerVariance);

    tint (0, plane.values);
    tint (1, innerGlow);

    for (size_t c = 0; c < 4; ++c)
    {
        small[c].resize (mask.values.size());

        for (size_t i = 0; i < mask.values.size(); ++i)
            small[c][i] = static_cast<juce::uint16> (added[c][i] * (c == 3 ? 256.0f : 1.0f) + 0.5f);
    }

    widen (area.getWidth());
    return area;
}
