/*
 * Runs the test note. TEST 808 calls startTest, which starts the bar's animation, strikes the
 * voice at once through restartVoice and starts a timer whose every tick strikes it again. ABORT
 * TEST calls stopTest, which stops the animation and the timer and restores the button's text and
 * colour. The caption draws through a look-and-feel owned by this panel.
 */
#include "TestPanel.h"

#include "ControlTexts.h"
#include "WindowColours.h"

namespace
{
// The gap between repeated strikes.
constexpr int testIntervalMilliseconds = 1000;
}

TestPanel::TestPanel (BrumoraAudioProcessor& processorToUse, CustomLookAndFeel& lookAndFeel)
    : WindowPanel ({ 760, 100, 420, 60 }),
      processor (processorToUse)
{
    testButton.setButtonText ("TEST 808");
    abortButton.setButtonText ("ABORT TEST");
    testButton.onClick = [this]
    {
        startTest();
    };
    abortButton.onClick = [this]
    {
        stopTest();
    };
    addAndMakeVisible (testButton);
    addAndMakeVisible (abortButton);

    // A small hint under the test buttons, drawn at its own small size rather
    // than the window's fixed label height.
    testCaption.setText ("808 hit on the last key, C1 at first", juce::dontSendNotification);
    testCaption.setFont (lookAndFeel.displayFont (10.0f));
    testCaption.setJustificationType (juce::Justification::centred);
    testCaption.setColour (juce::Label::textColourId, WindowColours::titleGrey);
    testCaption.setBorderSize ({});
    // smallCaptionLookAndFeel is declared after testCaption, so it is destroyed first. The
    // destructor therefore clears this pointer before that happens.
    testCaption.setLookAndFeel (&smallCaptionLookAndFeel);
    addAndMakeVisible (testCaption);
    addAndMakeVisible (animatedBar);

    ControlTexts::describe (testButton, "test");
    ControlTexts::describe (abortButton, "stopTest");
    setFocusOrder ({ &testButton, &abortButton });
}

TestPanel::~TestPanel()
{
    // No tick may reach the processor while the panel is torn down.
    stopTimer();
    testCaption.setLookAndFeel (nullptr);
}

void TestPanel::startTest()
{
    if (! animatedBar.isRunning())
        animatedBar.startAnimation();

    // A second press during a test strikes no extra note and does not reset the timer's phase.
    if (testRunning)
        return;

    // The first note sounds on the press, then one every interval.
    processor.restartVoice();
    startTimer (testIntervalMilliseconds);
    testButton.setButtonText ("IN PROCESS");
    testButton.setColour (juce::TextButton::textColourOffId, WindowColours::accentBlue);
    testRunning = true;
}

void TestPanel::stopTest()
{
    if (animatedBar.isRunning())
        animatedBar.stopAnimation();

    // Also runs when no test is active; the same stopped state is simply written again.
    stopTimer();
    testRunning = false;
    testButton.setButtonText ("TEST 808");
    testButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff6b6b6b));
}

void TestPanel::timerCallback()
{
    processor.restartVoice();
}

void TestPanel::resized()
{
    place (testButton, { 910, 100, 130, 40 });
    place (abortButton, { 1047, 100, 130, 40 });
    place (testCaption, { 910, 147, 267, 12 });
    place (animatedBar, { 760, 145, 420, 1 });
}
