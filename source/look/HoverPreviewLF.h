#pragma once

#include "CustomLookAndFeel.h"

class BrumoraAudioProcessorEditor;

// The look of the two preset boxes. While a list is open, each newly
// highlighted entry is applied at once and a test note plays, so presets can be
// heard before one is chosen.
class HoverPreviewLF : public CustomLookAndFeel
{
public:
    explicit HoverPreviewLF (BrumoraAudioProcessorEditor& editorToUse);

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour) override;

private:
    void preview (const juce::String& presetName);

    BrumoraAudioProcessorEditor& editor;
    juce::String lastHoveredText;
};
