#include "ScopeComponent.h"

namespace
{
// The wave is smooth on the scale of a few pixels: points four pixels apart,
// joined by Catmull-Rom segments about a pixel long, draw the same line as one
// point per pixel with ten segments each, at a fraction of the stroking cost.
constexpr int pixelsPerPoint = 4;
constexpr float curveStep = 0.25f;

// Below this level the wave moves by less than a hundredth of a pixel.
constexpr float flatLevel = 1.0e-4f;
} // namespace

ScopeComponent::ScopeComponent()
{
    setOpaque (true);
    startTimer (16);
}

void ScopeComponent::setBackdrop (const juce::Image& image)
{
    backdrop = image;
    repaint();
}

ScopeComponent::~ScopeComponent() = default;

void ScopeComponent::setScopeSize (int width)
{
    scopeSize = juce::jmax (width, 4);
}

void ScopeComponent::resized()
{
    setScopeSize (getWidth());
}

void ScopeComponent::timerCallback()
{
    if (onFrame != nullptr)
        onFrame();

    // Silent, the wave is a still, flat line: once drawn it needs no new
    // frames. Otherwise only the rows the wave and its glows reach, now or in
    // the last frame, are drawn again.
    const auto currentLevel = level.load();

    if (currentLevel < flatLevel && drewFlatLine)
        return;

    const auto band = waveBand (currentLevel);
    repaint (band.getUnion (lastBand));
    lastBand = band;
}

juce::Rectangle<int> ScopeComponent::waveBand (float currentLevel) const
{
    const auto h = static_cast<float> (getHeight());
    const auto halfHeight = (h - 8.0f) * 0.5f;
    const auto swing = halfHeight * 0.45f * currentLevel * (0.95f * currentLevel + 0.05f);
    const auto margin = static_cast<float> (WaveGlow::reach()) + 3.0f; // the glows and the stroke's width
    const auto top = juce::jmax (0, static_cast<int> (std::floor (halfHeight + 4.0f - swing - margin)));
    const auto bottom = juce::jmin (getHeight(), static_cast<int> (std::ceil (halfHeight + 4.0f + swing + margin)));
    return { 0, top, getWidth(), juce::jmax (0, bottom - top) };
}

// A fast-rise, slow-fall follower of the absolute level, kept within 0..1.
void ScopeComponent::pushSamples (const float* samples, int numSamples)
{
    if (scopeSize <= 0)
        return;

    auto current = level.load();
    const auto attack = 1.0f - std::exp (-1.0f / (attackTime * 60.0f + 0.000001f));
    const auto release = 1.0f - std::exp (-1.0f / (releaseTime * 60.0f + 0.000001f));

    for (int i = 0; i < numSamples; ++i)
    {
        const auto magnitude = std::abs (samples[i]);
        const auto coefficient = magnitude > current ? attack : release;

        current = juce::jlimit (0.0f, 1.0f, (1.0f - coefficient) * current + coefficient * magnitude);
    }

    level.store (current);
}

juce::Path ScopeComponent::createWavePath (float w, float h, float currentLevel, float phase) const
{
    const auto n = juce::jmax (4, scopeSize / pixelsPerPoint);
    const auto mix = 0.95f * currentLevel + 0.05f;
    const auto spatialFrequency = 45.0f * currentLevel + 15.0f;
    const auto amplitude = 0.45f * currentLevel;
    const auto halfHeight = (h - 8.0f) * 0.5f;
    const auto centre = halfHeight + 4.0f;

    std::vector<juce::Point<float>> points (static_cast<size_t> (n));

    for (int i = 0; i < n; ++i)
    {
        const auto v = static_cast<float> (i) / static_cast<float> (n - 1);
        const auto window = (1.0f - std::cos (6.2831855f * v)) * 0.5f;
        const auto y = centre - halfHeight * (std::sin (v * spatialFrequency + phase) * amplitude * window * mix);
        points[static_cast<size_t> (i)] = { v * w, juce::jlimit (4.0f, h - 4.0f, y) };
    }

    juce::Path path;

    if (n < 4)
    {
        path.startNewSubPath (points.front());

        for (size_t i = 1; i < points.size(); ++i)
            path.lineTo (points[i]);

        return path;
    }

    // Catmull-Rom segments from each inner point to the next; the end points
    // only steer the curve.
    path.startNewSubPath (points[1]);

    for (size_t j = 1; j + 2 < points.size(); ++j)
    {
        const auto p0 = points[j - 1], p1 = points[j], p2 = points[j + 1], p3 = points[j + 2];

        for (auto t = curveStep; t < 1.0f + 0.5f * curveStep; t += curveStep)
        {
            const auto s = juce::jmin (t, 1.0f);
            const auto s2 = s * s, s3 = s2 * s;
            const auto curve = [&] (float a, float b, float c, float d)
            {
                return 0.5f * (2.0f * b + (c - a) * s + (2.0f * a - 5.0f * b + 4.0f * c - d) * s2 + (3.0f * b - a - 3.0f * c + d) * s3);
            };

            path.lineTo (curve (p0.x, p1.x, p2.x, p3.x), curve (p0.y, p1.y, p2.y, p3.y));
        }
    }

    return path;
}

void ScopeComponent::paint (juce::Graphics& g)
{
    if (backdrop.isValid() && backdrop.getWidth() == getWidth())
        g.drawImageAt (backdrop, 0, 0);
    else if (backdrop.isValid())
        g.drawImage (backdrop, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    else
        g.fillAll (juce::Colours::black);

    if (scopeSize <= 1)
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (getLocalBounds());

    const auto currentLevel = level.load();
    drewFlatLine = currentLevel < flatLevel;
    const auto speed = 2.2f * currentLevel + 0.8f;
    const auto phase = static_cast<float> (juce::Time::getMillisecondCounterHiRes() * 0.001) * speed;
    const auto path = createWavePath (static_cast<float> (getWidth()), static_cast<float> (getHeight()), currentLevel, phase);

    glow.draw (g, path, getLocalBounds());

    g.setColour (juce::Colour (0xffb2e5ff));
    g.strokePath (path, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}
