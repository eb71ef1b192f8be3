#include "ProcessorHarness.h"
#include "TestSupport.h"
#include "editor/FooterPanel.h"
#include "editor/PresetPanel.h"
#include "presets/FactoryPresets.h"

#include <gtest/gtest.h>

// The window's sections with logic of their own, each on its own, without a
// window around it.

// Every way the preset section changes the sound tells its owner once, so the
// window's other controls follow, and names the sound it leaves; a host's
// program and a sound named after no preset are shown as well.
TEST (PresetPanel, ChoicesSetAndNameTheSoundAndTellTheOwner)
{
    ProcessorHarness harness;
    UserPresetStore store;
    store.setFolder (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("panel-presets"));
    CustomLookAndFeel look;
    PresetPanel panel (harness.processor, store, look);
    int loaded = 0;
    panel.onSoundLoaded = [&loaded]
    {
        ++loaded;
    };

    EXPECT_EQ (panel.currentPresetLabel.getText(), "DEFAULT");

    panel.factoryPresetBox.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (loaded, 1);
    EXPECT_EQ (panel.currentPresetLabel.getText(), "Trap 808");
    EXPECT_EQ (harness.processor.getCurrentProgram(), 4);
    EXPECT_FLOAT_EQ (harness.processor.subParam->get(), 1.6f);

    harness.set ("sub", 0.3f);
    panel.showModifiedMark();
    EXPECT_EQ (panel.currentPresetLabel.getText(), "Trap 808 *");

    panel.presetNameEditor.setText ("Mine");
    ASSERT_TRUE (panel.saveUserPreset());
    TestSupport::runMessageLoopFor (120); // the saved preset is selected a moment later
    EXPECT_EQ (panel.userPresetBox.getText(), "Mine");
    panel.refreshUserPresetList();
    harness.set ("sub", 1.0f);
    panel.userPresetBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (loaded, 2);
    EXPECT_FLOAT_EQ (harness.processor.subParam->get(), 0.3f);
    EXPECT_EQ (panel.currentPresetLabel.getText(), "Mine");

    panel.stepPreset (-1);
    EXPECT_EQ (loaded, 3);
    EXPECT_EQ (panel.currentPresetLabel.getText(), harness.processor.getProgramName (static_cast<int> (factoryPresets.size()) - 1));

    harness.processor.setCurrentProgram (7);
    panel.followHostProgram();
    EXPECT_EQ (loaded, 4);
    EXPECT_EQ (panel.factoryPresetBox.getSelectedId(), 8);
    EXPECT_EQ (panel.userPresetBox.getSelectedId(), 1);
    EXPECT_EQ (panel.currentPresetLabel.getText(), "Rap 808");

    panel.followHostProgram();
    EXPECT_EQ (loaded, 4) << "a program is followed once";

    harness.processor.setCurrentPresetName ("Rolled");
    panel.showRestoredName();
    EXPECT_EQ (panel.factoryPresetBox.getText(), "---");
    EXPECT_EQ (panel.userPresetBox.getSelectedId(), 1);
    EXPECT_EQ (panel.currentPresetLabel.getText(), "Rolled");
    EXPECT_EQ (loaded, 4) << "showing a name changes no sound";
    TestSupport::runPostedCalls();
}

// The footer shows the window's size, an entry or its own text between the
// entries, without passing it on; a size chosen in the menu is passed on.
TEST (FooterPanel, ShowsTheWindowSizeAndPassesOnAChoice)
{
    FooterPanel footer;
    std::vector<int> chosen;
    footer.onSizeChosen = [&chosen] (int percent)
    {
        chosen.push_back (percent);
    };

    const std::pair<int, const char*> shown[] = { { 75, "75 %" }, { 125, "125 %" }, { 137, "137 %" }, { 200, "200 %" } };

    for (const auto& [percent, text] : shown)
    {
        footer.showSize (percent);
        EXPECT_EQ (footer.sizeBox.getText(), text);
        EXPECT_EQ (footer.sizeBox.getSelectedId(), FooterPanel::sizeChoices.contains (percent) ? percent : 0);
    }

    EXPECT_TRUE (chosen.empty());
    footer.sizeBox.setSelectedId (150, juce::sendNotificationSync);
    EXPECT_EQ (chosen, std::vector<int> { 150 });
}
