#pragma once

#include "WindowPanel.h"
#include "look/AnimatedBar.h"
#include "look/CustomLookAndFeel.h"
#include "processor/BrumoraAudioProcessor.h"

// The test note: TEST 808 strikes the last key (C1 before any) at once and
// then once a second, with a bar that runs while it repeats, until ABORT TEST.
class TestPanel : public WindowPanel,
                  private juce::Timer
{
public:
    TestPanel (BrumoraAudioProcessor&, CustomLookAndFeel&);
    ~TestPanel() override;

    void startTest();
    void stopTest();
    bool isTestRunning() const noexcept { return testRunning; }

    void resized() override;

    juce::TextButton testButton, abortButton;
    juce::Label testCaption;
    AnimatedBar animatedBar;

private:
    void timerCallback() override;

    BrumoraAudioProcessor& processor;
    juce::LookAndFeel_V4 smallCaptionLookAndFeel;
    bool testRunning = false;

    JUCE_DECLARE_NON_COPYABLE (TestPanel)
};
