#pragma once

#include <juce_core/juce_core.h>

// The window size chosen last on this machine, the default for new instances:
// a small settings file in the user's application-data folder. A missing,
// damaged or unwritable file means 100 %, never an error.
class WindowSettings
{
public:
    static constexpr int smallestScale = 75;
    static constexpr int largestScale = 200;

    WindowSettings();

    // Points the settings at another file (tests use a temporary one).
    void setFile (const juce::File& newFile) { file = newFile; }

    int loadDefaultScale() const;
    void saveDefaultScale (int percent) const;

    // A size in percent within the window's limits; anything else is 100.
    static int usableScale (double percent);

private:
    juce::File file;
};
