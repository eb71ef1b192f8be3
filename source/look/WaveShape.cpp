/*
 * Builds the wave display's curve. set turns a width, height, level and phase into evenly spaced
 * control points under a raised-cosine window, and heightAt reads them through Catmull-Rom
 * interpolation. sampleColumns samples that height at each frame pixel column edge, and toPath
 * joins samples into a path. set must run first, since every reader uses its spacing, middle and
 * points.
 */
#include "WaveShape.h"

namespace
{
constexpr int pixelsPerPoint = 4;
} // namespace

void WaveShape::set (int scopeWidth, float w, float h, float level, float phase)
{
    // A scope width of 400 gives 100 points; at least 4 so heightAt always has one whole segment
    // with a neighbour on each side.
    const auto n = juce::jmax (4, scopeWidth / pixelsPerPoint);
    const auto mix = 0.95f * level + 0.05f;
    const auto spatialFrequency = 45.0f * level + 15.0f;
    const auto amplitude = 0.45f * level;
    // Leaves 4 pixels above and below, matching the clamp to [4, h - 4].
    const auto halfHeight = (h - 8.0f) * 0.5f;

    middle = halfHeight + 4.0f;
    spacing = w / static_cast<float> (n - 1);
    points.resize (static_cast<size_t> (n));

    for (int i = 0; i < n; ++i)
    {
        const auto v = static_cast<float> (i) / static_cast<float> (n - 1);
        // Zero at both ends (v = 0, 1) and 1 in the middle, so the wave fades out at its edges.
        const auto window = (1.0f - std::cos (6.2831855f * v)) * 0.5f;
        const auto y = middle - halfHeight * (std::sin (v * spatialFrequency + phase) * amplitude * window * mix);
        points[static_cast<size_t> (i)] = juce::jlimit (4.0f, h - 4.0f, y);
    }
}

float WaveShape::start() const noexcept
{
    // The curve starts at the second point, because Catmull-Rom needs a point before each segment.
    return spacing;
}

float WaveShape::end() const noexcept
{
    return spacing * static_cast<float> (points.size() - 2);
}

// The control points are evenly spaced, so the Catmull-Rom curve's x moves
// linearly with its parameter and the height is a cubic in x. Beyond the ends
// the curve runs on level.
float WaveShape::heightAt (float x) const noexcept
{
    const auto position = x / spacing;
    // Clamping to [1, n - 3] keeps p[0] to p[3] inside the points.
    const auto segment = juce::jlimit (1, static_cast<int> (points.size()) - 3, static_cast<int> (std::floor (position)));
    const auto s = juce::jlimit (0.0f, 1.0f, position - static_cast<float> (segment));
    const auto* p = points.data() + segment - 1;
    const auto s2 = s * s, s3 = s2 * s;

    return 0.5f * (2.0f * p[1] + (p[2] - p[0]) * s + (2.0f * p[0] - 5.0f * p[1] + 4.0f * p[2] - p[3]) * s2 + (3.0f * p[1] - p[0] - 3.0f * p[2] + p[3]) * s3);
}

void WaveShape::sampleColumns (float pixelScale, float overhang, WaveColumns& columns) const
{
    columns.from = (start() - overhang) * pixelScale;
    columns.to = (end() + overhang) * pixelScale;

    const auto first = static_cast<int> (std::floor (columns.from));
    const auto last = static_cast<int> (std::ceil (columns.to));

    columns.first = first;
    columns.centre = middle * pixelScale;
    // From first to last inclusive, so each column has a height at both its sides.
    columns.heights.resize (static_cast<size_t> (juce::jmax (0, last - first + 1)));

    for (size_t i = 0; i < columns.heights.size(); ++i)
        columns.heights[i] = heightAt (static_cast<float> (first + static_cast<int> (i)) / pixelScale) * pixelScale;
}

juce::Path WaveShape::toPath (float step) const
{
    juce::Path path;
    path.startNewSubPath (start(), heightAt (start()));

    for (auto x = start() + step; x < end(); x += step)
        path.lineTo (x, heightAt (x));

    // The loop stops short of end(), so this lineTo makes the path finish exactly there.
    path.lineTo (end(), heightAt (end()));
    return path;
}
