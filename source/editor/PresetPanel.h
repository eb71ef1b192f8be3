#pragma once

#include "WindowPanel.h"
#include "look/CustomLookAndFeel.h"
#include "look/FaceButton.h"
#include "look/HoverPreviewLF.h"
#include "presets/PresetBrowser.h"
#include "presets/UserPresetStore.h"
#include "processor/BrumoraAudioProcessor.h"

// "SETTINGS" and "PRESETS": the name of the sound heard (marked while it
// differs from that preset), the steps through the presets, the factory
// presets, and the user's preset files with their name field, save and
// delete. Hovering an entry of an open list plays that preset. The panel
// changes the sound through the processor and then tells its owner, whose
// controls follow.
class PresetPanel : public WindowPanel
{
public:
    PresetPanel (BrumoraAudioProcessor&, UserPresetStore&, CustomLookAndFeel&);
    ~PresetPanel() override;

    // Runs after this panel has changed the sound's values.
    std::function<void()> onSoundLoaded;

    // Shows a preset name and hands it to the processor for the project state.
    void showPresetName (const juce::String& name);

    // Presets: the factory table and the user's preset files.
    void applyFactoryPreset (int row);
    bool saveUserPreset();
    void refreshUserPresetList();
    void loadUserPresetFile (const juce::String& path);
    bool loadUserPresetByName (const juce::String& name);
    void deleteSelectedUserPreset();
    void previewPreset (const juce::String& name);

    // Loads the preset one step along the browsing order (+1 or -1), as
    // choosing it in its box does.
    void stepPreset (int direction);

    // A program chosen in the host's own preset menu is shown as if it had
    // been chosen here.
    void followHostProgram();

    // The name of the sound now heard after an undo, a redo or a roll; a box
    // shows it if it is one of its entries.
    void showRestoredName();

    // The shown name carries a mark while the sound differs from that
    // preset. Cheap to call every frame: the text is made only when the mark
    // or the name changes.
    void showModifiedMark();

    void resized() override;

    juce::Label settingsLabel, currentPresetCaption, currentPresetLabel, presetsLabel, factoryPresetsCaption, userPresetsCaption;
    FaceButton previousPresetButton { "Previous preset" }, nextPresetButton { "Next preset" };
    juce::ComboBox factoryPresetBox;
    juce::TextEditor presetNameEditor;
    juce::TextButton savePresetButton, deletePresetButton;
    juce::ComboBox userPresetBox;
    juce::Label presetMessage; // why the last save failed, empty after a good one
    std::unique_ptr<HoverPreviewLF> presetPreviewLookAndFeel;

private:
    void addBrowsing();
    void factoryPresetChosen();
    void userPresetChosen();
    int indexOfUserPreset (const juce::String& name) const;
    void soundLoaded();

    BrumoraAudioProcessor& processor;
    UserPresetStore& presetStore;
    juce::LookAndFeel_V4 smallCaptionLookAndFeel;
    PresetBrowser presetBrowser;
    juce::StringArray userPresetPaths;
    juce::String shownPresetName;
    juce::String markedName { "\n" }; // the name and mark the preset label shows (none yet)
    bool shownMark = false;

    JUCE_DECLARE_NON_COPYABLE (PresetPanel)
};
