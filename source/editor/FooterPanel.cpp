/*
 * Builds the window's bottom strip: the plug-in's version string and a menu of window sizes whose
 * item IDs are the percentages themselves. Choosing an entry passes its percent to onSizeChosen,
 * and the window reports its size back through showSize.
 */
#include "FooterPanel.h"

#include "ControlTexts.h"
#include "WindowColours.h"

FooterPanel::FooterPanel()
    : WindowPanel ({ 15, 699, 1055, 31 })
{
    versionCaption.setText ("Version:", juce::dontSendNotification);
    // "Version:" names the build a producer runs, as the host's plug-in list
    // and the installers do.
    versionText.setText (JucePlugin_VersionString, juce::dontSendNotification);

    for (auto* label : { &versionCaption, &versionText })
    {
        label->setFont (juce::Font (10.0f));
        label->setJustificationType (juce::Justification::left);
        label->setColour (juce::Label::textColourId, WindowColours::barTextBlack);
        addAndMakeVisible (*label);
    }

    // Each ID equals its percent, so 125 becomes the item "125 %" with ID 125, and getSelectedId
    // needs no lookup.
    for (const auto percent : sizeChoices)
        sizeBox.addItem (juce::String (percent) + " %", percent);

    sizeBox.onChange = [this]
    {
        // ID 0 means no entry is selected, as after showSize has shown its own text, so nothing is
        // reported.
        if (const auto percent = sizeBox.getSelectedId(); percent > 0 && onSizeChosen != nullptr)
            onSizeChosen (percent);
    };

    sizeCaption.setText ("Size:", juce::dontSendNotification);
    sizeCaption.setFont (juce::Font (10.0f));
    sizeCaption.setJustificationType (juce::Justification::right);
    sizeCaption.setColour (juce::Label::textColourId, WindowColours::barTextBlack);
    addAndMakeVisible (sizeCaption);
    addAndMakeVisible (sizeBox);

    ControlTexts::describe (sizeBox, "windowSize");
    setFocusOrder ({ &sizeBox });
}

void FooterPanel::showSize (int percent)
{
    // For 110 no entry matches: the selection is cleared to ID 0 and the box then shows "110 %".
    // Neither step notifies, so onSizeChosen does not run.
    sizeBox.setSelectedId (sizeChoices.contains (percent) ? percent : 0, juce::dontSendNotification);

    if (! sizeChoices.contains (percent))
        sizeBox.setText (juce::String (percent) + " %", juce::dontSendNotification);
}

void FooterPanel::resized()
{
    place (versionCaption, { 15, 699, 400, 30 });
    place (versionText, { 85, 699, 400, 30 });
    place (sizeCaption, { 930, 704, 50, 20 });
    place (sizeBox, { 985, 704, 85, 20 });
}
