#include "WaveLine.h"

#include <array>

namespace
{
// Across the column (u from 0 to 1) the line covers [y0 + m u - h, y0 + m u + h]
// of the row [row, row + 1]. That overlap is piecewise linear in u, with
// corners where an edge of the line meets an edge of the row, so adding up
// trapezoids between the corners is exact. `inverseSlope` is 1 / m, worked
// out once per column.
inline float coverageOf (float y0, float m, float inverseSlope, float h, int row)
{
    const auto top = static_cast<float> (row);
    const auto overlap = [&] (float u)
    {
        const auto middle = y0 + m * u;
        return juce::jmax (0.0f, juce::jmin (middle + h, top + 1.0f) - juce::jmax (middle - h, top));
    };

    if (std::abs (m) < 1.0e-6f)
        return overlap (0.5f);

    // The corners in order: 0, those inside the column, 1.
    std::array<float, 6> corners { 0.0f };
    size_t count = 1;

    for (const auto edge : { top - h, top + 1.0f - h, top + h, top + 1.0f + h })
    {
        if (const auto u = (edge - y0) * inverseSlope; u > 0.0f && u < 1.0f)
        {
            auto i = count++;

            for (; corners[i - 1] > u; --i)
                corners[i] = corners[i - 1];

            corners[i] = u;
        }
    }

    corners[count++] = 1.0f;

    auto area = 0.0f;
    auto previous = overlap (0.0f);

    for (size_t i = 1; i < count; ++i)
    {
        const auto next = overlap (corners[i]);
        area += 0.5f * (previous + next) * (corners[i] - corners[i - 1]);
        previous = next;
    }

    return area;
}
} // namespace

namespace WaveLine
{
float coverage (float y0, float y1, float h, int row)
{
    const auto m = y1 - y0;
    return coverageOf (y0, m, std::abs (m) < 1.0e-6f ? 0.0f : 1.0f / m, h, row);
}

void draw (const juce::Image::BitmapData& frame, const WaveColumns& wave, float width, juce::Colour colour, juce::Range<int> rows)
{
    jassert (frame.pixelFormat == juce::Image::RGB);

    const int channels[] = { juce::PixelRGB::indexR, juce::PixelRGB::indexG, juce::PixelRGB::indexB };
    const int targets[] = { colour.getRed(), colour.getGreen(), colour.getBlue() };
    const auto firstColumn = juce::jmax (0, wave.first);
    const auto endColumn = juce::jmin (frame.width, wave.first + wave.columns());
    rows = rows.getIntersectionWith ({ 0, frame.height });

    for (int x = firstColumn; x < endColumn; ++x)
    {
        const auto y0 = wave.heights[static_cast<size_t> (x - wave.first)];
        const auto y1 = wave.heights[static_cast<size_t> (x - wave.first + 1)];
        const auto m = y1 - y0;
        const auto inverseSlope = std::abs (m) < 1.0e-6f ? 0.0f : 1.0f / m;

        // The line's ends cut through their columns.
        const auto share = juce::jlimit (0.0f, 1.0f, juce::jmin (static_cast<float> (x + 1), wave.to) - juce::jmax (static_cast<float> (x), wave.from));

        // A line of this width, cut by a vertical column, is this tall.
        const auto h = 0.5f * width * std::sqrt (1.0f + m * m);
        const auto top = juce::jmax (rows.getStart(), static_cast<int> (std::floor (juce::jmin (y0, y1) - h)));
        const auto bottom = juce::jmin (rows.getEnd(), static_cast<int> (std::ceil (juce::jmax (y0, y1) + h)));

        for (int y = top; y < bottom; ++y)
        {
            const auto alpha = juce::roundToInt (coverageOf (y0, m, inverseSlope, h, y) * share * 256.0f);

            if (alpha <= 0)
                continue;

            auto* pixel = frame.getPixelPointer (x, y);

            for (int c = 0; c < 3; ++c)
            {
                const int value = pixel[channels[c]];
                pixel[channels[c]] = static_cast<juce::uint8> (value + (((targets[c] - value) * alpha) >> 8));
            }
        }
    }
}
} // namespace WaveLine
