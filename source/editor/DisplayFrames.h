#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window's frame clock: calls back at each refresh of the display the
// window is on, at most about 60 times a second, inside the display's own
// refresh (so an idle window wakes nothing of its own, and what a frame
// changes is painted in the same refresh). Until the display's first
// refresh (on no display, or one that reports none), a 60 Hz timer calls
// back instead, so what it shows stays current.
class DisplayFrames : private juce::ComponentListener,
                      private juce::Timer
{
public:
    DisplayFrames (juce::Component& window, std::function<void()> onFrame);
    ~DisplayFrames() override;

private:
    void componentParentHierarchyChanged (juce::Component&) override;
    void timerCallback() override;
    void refreshed();
    void followPeer();

    juce::Component& window;
    std::function<void()> frame;
    juce::VBlankAttachment refreshes;
    double lastFrameMilliseconds = 0.0;
    bool refreshSeen = false;

    JUCE_DECLARE_NON_COPYABLE (DisplayFrames)
};
