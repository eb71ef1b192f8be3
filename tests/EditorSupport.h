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
} // namespace EditorSupport
