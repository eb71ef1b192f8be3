#include "DisplayFrames.h"

namespace
{
// Displays refreshing faster than 60 Hz get a frame every second or third
// refresh; a little under a 60 Hz period, so that a 60 Hz display's jitter
// never skips one.
constexpr double shortestFrameMilliseconds = 12.5;
constexpr int offScreenFramesPerSecond = 60;
} // namespace

DisplayFrames::DisplayFrames (juce::Component& windowToFollow, std::function<void()> onFrame)
    : window (windowToFollow),
      frame (std::move (onFrame)),
      refreshes (&windowToFollow, [this]
                 {
                     refreshed();
                 })
{
    window.addComponentListener (this);
    followPeer();
}

DisplayFrames::~DisplayFrames()
{
    window.removeComponentListener (this);
    stopTimer();
}

void DisplayFrames::componentParentHierarchyChanged (juce::Component&)
{
    followPeer();
}

// A 60 Hz timer calls back until the display's first refresh arrives: off
// any display, and on a system whose display reports no refreshes (some
// compatibility layers), it stays the window's clock, so what the window
// shows never freezes.
void DisplayFrames::followPeer()
{
    refreshSeen = false;

    if (! isTimerRunning())
        startTimerHz (offScreenFramesPerSecond);
}

void DisplayFrames::refreshed()
{
    if (! refreshSeen)
    {
        refreshSeen = true;
        stopTimer();
    }

    const auto now = juce::Time::getMillisecondCounterHiRes();

    if (now - lastFrameMilliseconds < shortestFrameMilliseconds)
        return;

    lastFrameMilliseconds = now;
    frame();
}

void DisplayFrames::timerCallback()
{
    frame();
}
