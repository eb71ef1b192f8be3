// The preset area of the window: factory presets, user preset files and the
// handlers of the preset widgets.

#include "BrumoraAudioProcessorEditor.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetParameters.h"

namespace
{
constexpr int noUserPresetId = 1;
constexpr int firstUserPresetId = 2;
constexpr int presetSelectionDelayMilliseconds = 50;
} // namespace

void BrumoraAudioProcessorEditor::addPresetBrowser()
{
    for (size_t row = 0; row < factoryPresets.size(); ++row)
        factoryPresetBox.addItem (factoryPresets[row].name, static_cast<int> (row) + 1);

    factoryPresetBox.setSelectedId (1, juce::dontSendNotification);

    presetPreviewLookAndFeel = std::make_unique<HoverPreviewLF> (*this);
    factoryPresetBox.setLookAndFeel (presetPreviewLookAndFeel.get());
    userPresetBox.setLookAndFeel (presetPreviewLookAndFeel.get());

    factoryPresetBox.onChange = [this]
    {
        factoryPresetChosen();
    };
    userPresetBox.onChange = [this]
    {
        userPresetChosen();
    };
    savePresetButton.onClick = [this]
    {
        saveUserPreset();
        refreshUserPresetList();
    };
    deletePresetButton.onClick = [this]
    {
        deleteSelectedUserPreset();
    };
}

// The nineteen values in column order, then the controls follow; the switch
// for the speed stays as it is.
void BrumoraAudioProcessorEditor::applyFactoryPreset (int row)
{
    if (! PresetParameters::applyFactoryPreset (audioProcessor, row))
        return;

    updateControlsFromParameters();
    audioProcessor.engineReady = true;
}

// Saves under the typed name. A name that could write outside the preset
// folder, or a failed write, changes nothing, says what went wrong under the
// buttons and leaves the text for the user to correct.
bool BrumoraAudioProcessorEditor::saveUserPreset()
{
    const auto name = presetNameEditor.getText().trim();
    const auto result = audioProcessor.getPresetStore().save (name, *PresetParameters::createUserPreset (audioProcessor));
    presetMessage.setText (result.getErrorMessage(), juce::dontSendNotification);

    if (result.failed())
        return false;

    audioProcessor.setCurrentPresetName (name);
    presetNameEditor.clear();

    juce::Component::SafePointer<BrumoraAudioProcessorEditor> safeThis (this);
    juce::Timer::callAfterDelay (presetSelectionDelayMilliseconds, [safeThis, name]
                                 {
                                     if (auto* editor = safeThis.getComponent())
                                     {
                                         editor->refreshUserPresetList();
                                         const auto index = editor->indexOfUserPreset (name);

                                         if (index >= 0)
                                             editor->userPresetBox.setSelectedId (index + firstUserPresetId, juce::dontSendNotification);
                                     }
                                 });
    return true;
}

void BrumoraAudioProcessorEditor::refreshUserPresetList()
{
    userPresetBox.clear (juce::dontSendNotification);
    userPresetPaths.clear();
    userPresetBox.addItem ("---", noUserPresetId);

    for (const auto& file : audioProcessor.getPresetStore().list())
    {
        const auto id = userPresetPaths.size() + firstUserPresetId;
        userPresetPaths.add (file.getFullPathName());

        if (file.getFileNameWithoutExtension().isNotEmpty())
            userPresetBox.addItem (file.getFileNameWithoutExtension(), id);
    }

    userPresetBox.setSelectedId (noUserPresetId, juce::dontSendNotification);
}

int BrumoraAudioProcessorEditor::indexOfUserPreset (const juce::String& name) const
{
    for (int i = 0; i < userPresetPaths.size(); ++i)
        if (juce::File (userPresetPaths[i]).getFileNameWithoutExtension() == name)
            return i;

    return -1;
}

// Applies a preset file; a file that does not parse or holds something else
// changes nothing.
void BrumoraAudioProcessorEditor::loadUserPresetFile (const juce::String& path)
{
    const auto preset = PresetParameters::readUserPresetFile (juce::File (path));

    if (preset == nullptr || ! PresetParameters::applyUserPreset (audioProcessor, *preset))
        return;

    updateControlsFromParameters();
    audioProcessor.engineReady = true;
}

bool BrumoraAudioProcessorEditor::loadUserPresetByName (const juce::String& name)
{
    const auto index = indexOfUserPreset (name);

    if (index < 0)
        return false;

    loadUserPresetFile (userPresetPaths[index]);
    return true;
}

void BrumoraAudioProcessorEditor::deleteSelectedUserPreset()
{
    const auto id = userPresetBox.getSelectedId();

    if (id < firstUserPresetId || id > userPresetPaths.size() + 1)
        return;

    audioProcessor.getPresetStore().remove (juce::File (userPresetPaths[id - firstUserPresetId]));
    refreshUserPresetList();
    showPresetName ({});
}

// A factory choice restarts the note so that it is heard at once.
void BrumoraAudioProcessorEditor::factoryPresetChosen()
{
    const auto row = factoryPresetBox.getSelectedId() - 1;

    if (row < 0 || row >= static_cast<int> (factoryPresets.size()))
        return;

    const juce::String name (factoryPresets[static_cast<size_t> (row)].name);
    audioProcessor.restartVoice();
    applyFactoryPreset (row);
    showPresetName (name);
    userPresetBox.setText ("---", juce::sendNotificationAsync);
    audioProcessor.setCurrentPresetName (name);
}

void BrumoraAudioProcessorEditor::userPresetChosen()
{
    const auto id = userPresetBox.getSelectedId();

    if (id < firstUserPresetId || id > userPresetPaths.size() + 1)
        return;

    const auto path = userPresetPaths[id - firstUserPresetId];
    const auto name = juce::File (path).getFileNameWithoutExtension();
    loadUserPresetFile (path);
    showPresetName (name);
    factoryPresetBox.setText ("---", juce::sendNotificationAsync);
    audioProcessor.setCurrentPresetName (name);
}
