#pragma once

#include "processor/WindowScale.h"

#include <juce_core/juce_core.h>

// The window size chosen last on this machine, the default for new instances:
// a small settings file in the user's application-data folder. A missing,
// damaged or unwritable file means 100 %, never an error.
class WindowSettings
{
public:
    static constexpr int smallestScale = WindowScale::smallest;
    static constexpr int largestScale = WindowScale::largest;

    WindowSettings();

    // Points the settings at another file (tests use a temporary one).
    void setFile (const juce::File& newFile) { file = newFile; }

    int loadDefaultScale() const;
    void saveDefaultScale (int percent) const;

    // A size in percent within the window's limits; anything else is 100.
    static int usableScale (double percent) { return WindowScale::usable (percent); }

private:
    juce::File file;
};
