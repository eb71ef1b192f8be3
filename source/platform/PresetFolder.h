#pragma once

#include <juce_core/juce_core.h>

namespace PresetFolder
{
// Where user presets live: on Windows the machine-wide application data folder
// (shared by every user and every instance), elsewhere the user's own data
// folder, since no machine-wide folder is writable by ordinary users there.
juce::File defaultFolder();
} // namespace PresetFolder
