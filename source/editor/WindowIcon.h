#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Gives the desktop window that holds a component Brumora's icon: what the
// Standalone program shows in the task bar, the window switcher and the dock
// of Linux desktops (on Windows the window takes the program file's own
// icon). Follows the component into whichever desktop window holds it.
class WindowIcon : private juce::ComponentListener
{
public:
    explicit WindowIcon (juce::Component& content);
    ~WindowIcon() override;

    // The icon at 128 px, compiled in.
    static juce::Image image();

    // Sets the icon on the desktop window now holding the component; false
    // while it is in none.
    bool apply();

private:
    void componentParentHierarchyChanged (juce::Component&) override { apply(); }

    juce::Component& content;

    JUCE_DECLARE_NON_COPYABLE (WindowIcon)
};
