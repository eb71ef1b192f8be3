#include "HoverPreviewLF.h"

#include "editor/BrumoraAudioProcessorEditor.h"
#include "presets/FactoryPresets.h"

namespace
{
// The preview plays the note of the on-screen keyboard's C3.
constexpr int previewNote = 72;
} // namespace

HoverPreviewLF::HoverPreviewLF (BrumoraAudioProcessorEditor& editorToUse)
    : editor (editorToUse)
{
}

void HoverPreviewLF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                        bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                        const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour)
{
    // Once per newly highlighted entry, not on every repaint of the menu.
    if (isHighlighted && text != lastHoveredText)
    {
        preview (text);
        lastHoveredText = text;
    }

    CustomLookAndFeel::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                          shortcutKeyText, icon, textColour);
}

// Factory names first, then the user's files; the label, the stored name and
// the boxes' selections stay as they are until an entry is chosen.
void HoverPreviewLF::preview (const juce::String& presetName)
{
    const auto row = findFactoryPreset (presetName.toRawUTF8());

    if (row >= 0)
        editor.applyFactoryPreset (row);
    else
        editor.loadUserPresetByName (presetName);

    editor.audioProcessor.lastNoteNumber.store (previewNote, std::memory_order_relaxed);
    editor.audioProcessor.testNoteRequested.store (true);
}
