#pragma once

#include "WindowPanel.h"

// The footer: the running version and the menu of window sizes. What a size
// does is the window's: the menu tells it the size chosen.
class FooterPanel : public WindowPanel
{
public:
    FooterPanel();

    // The usual window sizes, in percent of the design.
    static inline const juce::Array<int> sizeChoices { 75, 100, 125, 150, 200 };

    // Runs with the size chosen in the menu.
    std::function<void (int percent)> onSizeChosen;

    // Shows the window's size: its entry, or its own text between the entries.
    void showSize (int percent);

    void resized() override;

    juce::Label versionCaption, versionText, sizeCaption;
    juce::ComboBox sizeBox;

    JUCE_DECLARE_NON_COPYABLE (FooterPanel)
};
