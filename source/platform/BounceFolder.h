#pragma once

#include <juce_core/juce_core.h>

namespace BounceFolder
{
// Where the window's bounces go, per user: Documents\Brumora\Bounces on
// Windows, elsewhere Brumora/Bounces in the music folder the XDG user
// directories name (~/Music when they name none). Not created here: the
// first bounce makes it.
juce::File defaultFolder();

// The music folder as an XDG user-dirs file states it: the XDG_MUSIC_DIR line,
// with $HOME replaced by home; nothing when the file names no absolute folder.
juce::File musicFolderFrom (const juce::String& userDirsText, const juce::File& home);
} // namespace BounceFolder
