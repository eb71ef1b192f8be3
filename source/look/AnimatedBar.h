#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// A thin dark bar in which a short bright segment slides from end to end while
// a test note runs.
class AnimatedBar : public juce::Component,
                    private juce::Timer
{
public:
    AnimatedBar() = default;
    ~AnimatedBar() override = default;

    void startAnimation();
    void stopAnimation();

    bool isRunning() const noexcept { return running.load(); }
    float getSegmentPosition() const noexcept { return segmentPosition; }
    float getSegmentLength() const noexcept { return segmentLength; }

    void paint (juce::Graphics&) override;
    void resized() override;

    // One step of the movement; the timer calls it every 16 ms.
    void timerCallback() override;

private:
    juce::Colour barColour { 0xff050505 };
    juce::Colour segmentColour { 0xff00a8ff };
    float segmentLength = 10.01f;
    float segmentPosition = 0.0f;
    int direction = -1;
    std::atomic<bool> running { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnimatedBar)
};
