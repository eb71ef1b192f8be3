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

void DisplayFrames::followPeer()
{
    if (window.getPeer() != nullptr)
        stopTimer();
    else if (! isTimerRunning())
        startTimerHz (offScreenFramesPerSecond);
}

void DisplayFrames::refreshed()
{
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
