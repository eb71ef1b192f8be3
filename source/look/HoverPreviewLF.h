#pragma once

#include "CustomLookAndFeel.h"

#include <functional>

// The look of the two preset boxes. While a list is open, each newly
// highlighted entry is handed to the preview once (the window applies it and
// plays a test note), so presets can be heard before one is chosen. Category
// entries that open a sub-list preview nothing.
class HoverPreviewLF : public CustomLookAndFeel
{
public:
    explicit HoverPreviewLF (std::function<void (const juce::String& entry)> previewToUse);

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour) override;

private:
    std::function<void (const juce::String&)> preview;
    juce::String lastHoveredText;
};
