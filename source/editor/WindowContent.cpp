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
class ControlTraverser : public juce::KeyboardFocusTraverser
{
public:
    juce::Component* getDefaultComponent (juce::Component* parent) override { return skipValueBoxes (KeyboardFocusTraverser::getDefaultComponent (parent), true); }
    juce::Component* getNextComponent (juce::Component* current) override { return skipValueBoxes (KeyboardFocusTraverser::getNextComponent (current), true); }
    juce::Component* getPreviousComponent (juce::Component* current) override { return skipValueBoxes (KeyboardFocusTraverser::getPreviousComponent (current), false); }

    std::vector<juce::Component*> getAllComponents (juce::Component* parent) override
    {
        auto all = KeyboardFocusTraverser::getAllComponents (parent);
        all.erase (std::remove_if (all.begin(), all.end(), isValueBox), all.end());
        return all;
    }

private:
    static bool isValueBox (juce::Component* c) { return c != nullptr && dynamic_cast<juce::Slider*> (c->getParentComponent()) != nullptr; }

    juce::Component* skipValueBoxes (juce::Component* c, bool forwards)
    {
        while (isValueBox (c))
            c = forwards ? KeyboardFocusTraverser::getNextComponent (c) : KeyboardFocusTraverser::getPreviousComponent (c);

        return c;
    }
};
} // namespace

std::unique_ptr<juce::ComponentTraverser> WindowContent::createKeyboardFocusTraverser()
{
    return std::make_unique<ControlTraverser>();
}

WindowContent::WindowContent()
    : background (loadOpaque (BinaryData::brumora_background_png, BinaryData::brumora_background_pngSize))
{
    setOpaque (true);
    setSize (designWidth, designHeight);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

WindowContent::~WindowContent()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void WindowContent::globalFocusChanged (juce::Component*)
{
    repaint (outlined.expanded (3));
    outlined = {};

    if (auto* focused = getCurrentlyFocusedComponent(); focused != nullptr && isParentOf (focused))
    {
        outlined = getLocalArea (focused, focused->getLocalBounds());
        repaint (outlined.expanded (3));
    }
}

void WindowContent::paintOverChildren (juce::Graphics& g)
{
    if (outlined.isEmpty())
        return;

    g.setColour (juce::Colour (0xff00a8ff));
    g.drawRoundedRectangle (outlined.toFloat().expanded (2.0f), 4.0f, 1.5f);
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
