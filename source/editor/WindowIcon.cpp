/*
 * Keeps Brumora's icon on whichever desktop window holds the followed component: it applies it at
 * once and again at every change of the component's parent hierarchy.
 */
#include "WindowIcon.h"

#include "BinaryData.h"

WindowIcon::WindowIcon (juce::Component& contentToFollow)
    : content (contentToFollow)
{
    content.addComponentListener (this);
    apply();
}

WindowIcon::~WindowIcon()
{
    content.removeComponentListener (this);
}

juce::Image WindowIcon::image()
{
    return juce::ImageCache::getFromMemory (BinaryData::brumora128_png, BinaryData::brumora128_pngSize);
}

bool WindowIcon::apply()
{
    auto* peer = content.getPeer();

    // Not yet on the desktop; the next hierarchy change retries.
    if (peer == nullptr)
        return false;

    peer->setIcon (image());
    return true;
}
