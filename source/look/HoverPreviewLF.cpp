/*
 * Wraps the shared look's menu-item drawing with a hook that passes each newly highlighted plain
 * entry to the stored callback.
 */
#include "HoverPreviewLF.h"

HoverPreviewLF::HoverPreviewLF (std::function<void (const juce::String& entry)> previewToUse)
    : preview (std::move (previewToUse))
{
}

void HoverPreviewLF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                        bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                        const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour)
{
    // Once per newly highlighted entry, not on every repaint of the menu.
    if (isHighlighted && ! hasSubMenu && ! isSeparator && text != lastHoveredText)
    {
        // Runs during painting, before the item itself is drawn.
        preview (text);
        lastHoveredText = text;
    }

    CustomLookAndFeel::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                          shortcutKeyText, icon, textColour);
}
