/*
 * Builds the "Basic Control 808" panel: six knobs, each attached to the processor parameter with
 * the given ID, and a switch bound to the speed-active parameter. While the switch is off, the
 * speed knob is disabled and its caption dimmed. showParameters pushes the parameter values into
 * the controls without notifications, so it must reapply the speed look itself. All placement uses
 * fixed design coordinates.
 */
#include "BasicPanel.h"

#include "ControlTexts.h"
#include "WindowColours.h"
#include "processor/ParameterTable.h"

using namespace WindowColours;

BasicPanel::BasicPanel (BrumoraAudioProcessor& processorToUse)
    : WindowPanel ({ 5, 80, 425, 165 }),
      processor (processorToUse)
{
    addSectionTitle (*this, title, "Basic Control 808");

    sub.attach (*this, processor, "sub");
    boost.attach (*this, processor, "boost");
    gain.attach (*this, processor, "gain");
    speed.attach (*this, processor, "speed");
    fade.attach (*this, processor, "fade");
    grit.attach (*this, processor, "grit");

    for (auto* knob : { &sub, &boost, &gain, &speed, &fade, &grit })
        knob->caption.setFont (juce::Font (12.0f));

    addAndMakeVisible (speedActiveButton);
    speedActiveButton.setButtonText (" ");
    // A dark outline and a blue tick stay visible on the light panel.
    speedActiveButton.setColour (juce::ToggleButton::tickColourId, accentBlue);
    speedActiveButton.setColour (juce::ToggleButton::tickDisabledColourId, captionGrey);
    // With no undo manager, toggling the switch writes the parameter directly and records no undo
    // transaction.
    speedActiveAttachment = std::make_unique<juce::ButtonParameterAttachment> (*processor.speedActiveParam, speedActiveButton, nullptr);
    // Run once here so a panel opened with the switch off starts with the speed knob already
    // greyed.
    showSpeedEnabled();
    speedActiveButton.onClick = [this]
    {
        showSpeedEnabled();
    };

    // The result of find is dereferenced without a check, so the table must hold an "spdOn" entry.
    const auto& entry = *ParameterTable::find ("spdOn");
    ControlTexts::describe (speedActiveButton, entry.title, entry.description);
    // The switch comes just before the speed knob in Tab order, matching its place above the speed
    // column.
    setFocusOrder ({ &sub.slider, &boost.slider, &gain.slider, &speedActiveButton, &speed.slider, &fade.slider, &grit.slider });
}

void BasicPanel::showParameters()
{
    for (auto* knob : { &sub, &boost, &gain, &fade, &speed, &grit })
        knob->show();

    // dontSendNotification keeps onClick from running, which is why showSpeedEnabled is called
    // next.
    speedActiveButton.setToggleState (processor.speedActiveParam->get(), juce::dontSendNotification);
    showSpeedEnabled();
}

void BasicPanel::showSpeedEnabled()
{
    const auto on = processor.speedActiveParam->get();
    speed.slider.setEnabled (on);
    speed.caption.setAlpha (on ? 1.0f : 0.5f);
}

void BasicPanel::resized()
{
    // Each entry gives a knob, its bounds and its caption bounds. The sub caption starts at 5 and
    // is 90 wide, instead of matching its knob's 20 and 60.
    placeKnobs (*this, {
                           { sub, { 20, 100, 60, 125 }, { 5, 225, 90, 20 } }, // wide enough for its caption
                           { boost, { 90, 100, 60, 125 }, { 90, 225, 60, 20 } },
                           { gain, { 160, 100, 60, 125 }, { 160, 225, 60, 20 } },
                           { speed, { 230, 100, 60, 125 }, { 230, 225, 60, 20 } },
                           { fade, { 300, 100, 60, 125 }, { 300, 225, 60, 20 } },
                           { grit, { 370, 100, 60, 125 }, { 370, 225, 60, 20 } },
                       });
    place (title, { 20, 80, 400, 30 });
    // x 248 puts the switch over the speed knob's column, which spans 230 to 290.
    place (speedActiveButton, { 248, 85, 100, 20 });
}
