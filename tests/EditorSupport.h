#pragma once

#include "editor/BrumoraAudioProcessorEditor.h"

#include <memory>

namespace EditorSupport
{
// The processor's window, as the host would open it.
inline std::unique_ptr<BrumoraAudioProcessorEditor> openEditor (BrumoraAudioProcessor& processor)
{
    return std::unique_ptr<BrumoraAudioProcessorEditor> (dynamic_cast<BrumoraAudioProcessorEditor*> (processor.createEditorIfNeeded()));
}

// A preset list's entry highlighted under the mouse, as the open list draws it.
inline void highlight (HoverPreviewLF& lookAndFeel, const juce::String& text, bool opensSubList = false)
{
    juce::Image image (juce::Image::ARGB, 130, 24, true);
    juce::Graphics g (image);
    lookAndFeel.drawPopupMenuItem (g, { 0, 0, 130, 24 }, false, true, true, false, opensSubList, text, {}, nullptr, nullptr);
}
} // namespace EditorSupport
