#include "ScopeComponent.h"

#include "WaveLine.h"

namespace
{
// Below this level the wave moves by less than a hundredth of a pixel.
constexpr float flatLevel = 1.0e-4f;

// Longer than the time between two blocks at any usual buffer size (8192
// samples at 44.1 kHz are 0.19 s), so a playing host never lets the wave sag.
constexpr double restAfterSeconds = 0.25;

double clockSeconds()
{
    return juce::Time::getMillisecondCounterHiRes() * 0.001;
}

const juce::Colour curveColour (0xffb2e5ff);
constexpr float curveWidth = 1.5f;
} // namespace

ScopeComponent::ScopeComponent()
{
    setOpaque (true);
}

void ScopeComponent::setBackdrop (const juce::Image& image)
{
    backdrop = image;
    sizedBackdrop = {};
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

bool ScopeComponent::isMoving() const noexcept
{
    return ! (level.load() < flatLevel && drewFlatLine);
}

void ScopeComponent::advanceFrame (double nowSeconds)
{
    settle (nowSeconds);

    // Silent, the wave is a still, flat line: once drawn it needs no new
    // frames. Otherwise only the rows the wave and its glows reach, now or in
    // the last frame, are drawn again.
    if (! isMoving())
        return;

    const auto band = waveBand (level.load());
    repaint (band.getUnion (lastBand));
    lastBand = band;
}

juce::Rectangle<int> ScopeComponent::waveBand (float currentLevel) const
{
    const auto h = static_cast<float> (getHeight());
    const auto halfHeight = (h - 8.0f) * 0.5f;
    const auto swing = halfHeight * 0.45f * currentLevel * (0.95f * currentLevel + 0.05f);
    const auto margin = static_cast<float> (WaveGlow::reach()) + 1.0f; // the glows, and the line beyond its middle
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
        // The frame's pixel work needs a finite level.
        if (! std::isfinite (samples[i]))
            continue;

        const auto magnitude = std::abs (samples[i]);
        const auto coefficient = magnitude > current ? attack : release;

        current = juce::jlimit (0.0f, 1.0f, (1.0f - coefficient) * current + coefficient * magnitude);
    }

    level.store (current);

    if (numSamples > 0)
    {
        samplesArrivedAt = clockSeconds();
        levelWhenSamplesStopped = current;
    }
}

void ScopeComponent::settle (double nowSeconds)
{
    const auto silentFor = nowSeconds - samplesArrivedAt - restAfterSeconds;

    if (! (silentFor > 0.0) || levelWhenSamplesStopped <= 0.0f)
        return;

    const auto fallen = levelWhenSamplesStopped * static_cast<float> (std::exp (-silentFor / releaseTime));
    level.store (fallen < flatLevel ? 0.0f : fallen);
}

juce::Image ScopeComponent::backdropAt (float pixelScale, int width, int height)
{
    if (sizedBackdrop.isValid() && sizedBackdrop.getWidth() == width && sizedBackdrop.getHeight() == height && backdropScale == pixelScale)
        return sizedBackdrop;

    backdropScale = pixelScale;
    sizedBackdrop = juce::Image (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (sizedBackdrop);

    if (! backdrop.isValid())
        g.fillAll (juce::Colours::black);
    else if (backdrop.getWidth() == width && backdrop.getHeight() == height)
        g.drawImageAt (backdrop, 0, 0);
    else
    {
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (backdrop, getLocalBounds().toFloat() * pixelScale, juce::RectanglePlacement::stretchToFit);
    }

    return sizedBackdrop;
}

void ScopeComponent::paint (juce::Graphics& g)
{
    const auto currentLevel = level.load();
    drewFlatLine = currentLevel < flatLevel;
    const auto speed = 2.2f * currentLevel + 0.8f;
    drawFrame (g, currentLevel, static_cast<float> (juce::Time::getMillisecondCounterHiRes() * 0.001) * speed);
}

void ScopeComponent::drawFrame (juce::Graphics& g, float currentLevel, float phase)
{
    // The frame has one pixel for each of the window's pixels, whatever the
    // window's size, so it is copied into the window without resampling. At
    // sizes where the display's edge falls inside a pixel, that pixel is
    // drawn whole and the window's clip cuts it.
    const auto contextScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto pixelScale = std::isfinite (contextScale) ? juce::jlimit (0.25f, 8.0f, contextScale) : 1.0f;
    const auto width = static_cast<int> (std::ceil (static_cast<float> (getWidth()) * pixelScale));
    const auto height = static_cast<int> (std::ceil (static_cast<float> (getHeight()) * pixelScale));

    if (width <= 0 || height <= 0)
        return;

    currentLevel = std::isfinite (currentLevel) ? juce::jlimit (0.0f, 1.0f, currentLevel) : 0.0f;
    phase = std::isfinite (phase) ? phase : 0.0f;

    const auto clip = g.getClipBounds().getIntersection (getLocalBounds());
    const auto rows = juce::Range<int> (static_cast<int> (std::floor (static_cast<float> (clip.getY()) * pixelScale)) - 1,
                                        static_cast<int> (std::ceil (static_cast<float> (clip.getBottom()) * pixelScale)) + 1)
                          .getIntersectionWith ({ 0, height });

    if (rows.isEmpty())
        return;

    if (! frame.isValid() || frame.getWidth() != width || frame.getHeight() != height)
        frame = juce::Image (juce::Image::RGB, width, height, false, juce::SoftwareImageType());

    const auto artworkImage = backdropAt (pixelScale, width, height);
    const juce::Image::BitmapData artwork (artworkImage, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pixels (frame, juce::Image::BitmapData::readWrite);
    shape.set (scopeSize, static_cast<float> (getWidth()), static_cast<float> (getHeight()), currentLevel, phase);
    shape.sampleColumns (pixelScale, 0.5f * curveWidth, columns);
    glow.draw (artwork, pixels, columns, pixelScale, rows);
    WaveLine::draw (pixels, columns, curveWidth * pixelScale, curveColour, rows);

    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (1.0f / pixelScale));
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageAt (frame.getClippedImage ({ 0, rows.getStart(), width, rows.getLength() }), 0, rows.getStart());
}
