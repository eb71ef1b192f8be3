#include "WindowContent.h"

#include "BinaryData.h"

namespace
{
// The artwork covers the whole window, so it is kept without an alpha
// channel: drawing it is a plain copy, and nothing behind it is drawn.
juce::Image loadOpaque (const void* data, int size)
{
    return juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size)).convertedToFormat (juce::Image::RGB);
}
} // namespace

WindowContent::WindowContent()
    : background (loadOpaque (BinaryData::brumora_background_png, BinaryData::brumora_background_pngSize))
{
    setOpaque (true);
    setSize (designWidth, designHeight);
}

void WindowContent::setScale (float newScale)
{
    scale = newScale;

    // The large picture is decoded the first time it is needed.
    if (scale > 1.0f && ! largeBackground.isValid())
        largeBackground = loadOpaque (BinaryData::brumora_background_2x_png, BinaryData::brumora_background_2x_pngSize);

    setTransform (juce::AffineTransform::scale (scale));
    repaint();
}

const juce::Image& WindowContent::currentBackground() const noexcept
{
    return scale > 1.0f && largeBackground.isValid() ? largeBackground : background;
}

juce::Image WindowContent::backgroundFor (juce::Rectangle<int> area) const
{
    const auto& image = currentBackground();
    const auto factor = image.getWidth() / designWidth;
    return image.getClippedImage (area * factor);
}

void WindowContent::paint (juce::Graphics& g)
{
    const auto& image = currentBackground();

    if (! image.isValid())
    {
        g.fillAll (juce::Colours::black);
        return;
    }

    if (image.getWidth() == designWidth && scale == 1.0f)
    {
        g.drawImageAt (image, 0, 0);
        return;
    }

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}
