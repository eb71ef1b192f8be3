// The preset area of the window: factory presets, user preset files, the
// handlers of the preset widgets and of the sound tools in the top bar, and
// undo and redo of the sound.

#include "BrumoraAudioProcessorEditor.h"
#include "WindowColours.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetBrowser.h"
#include "presets/PresetParameters.h"

namespace
{
// The preview plays host note 48 (C2), in the engine's numbers.
constexpr int previewNote = 48 + BrumoraAudioProcessor::hostNoteRaise;
constexpr int noUserPresetId = 1;
constexpr int firstUserPresetId = 2;
constexpr int presetSelectionDelayMilliseconds = 50;
} // namespace

void BrumoraAudioProcessorEditor::addPresetWidgets()
{
    struct Caption
    {
        juce::Label& label;
        const char* text;
        juce::Colour colour;
    };

    const Caption captions[] = {
        { settingsLabel, "SETTINGS", WindowColours::titleGrey },
        { currentPresetCaption, "Current preset:", WindowColours::presetCaptionGrey },
        { presetsLabel, "PRESETS", WindowColours::titleGrey },
        { factoryPresetsCaption, "808 Presets", WindowColours::presetCaptionGrey },
        { userPresetsCaption, "SAVED Presets", WindowColours::presetCaptionGrey },
    };

    for (const auto& caption : captions)
    {
        caption.label.setText (caption.text, juce::dontSendNotification);
        caption.label.setColour (juce::Label::textColourId, caption.colour);
        addAndMakeVisible (caption.label);
    }

    factoryPresetsCaption.setJustificationType (juce::Justification::left);
    userPresetsCaption.setJustificationType (juce::Justification::left);

    currentPresetLabel.setText ("DEFAULT", juce::dontSendNotification);
    currentPresetLabel.setColour (juce::Label::textColourId, WindowColours::accentBlue);
    currentPresetLabel.setLookAndFeel (&customLookAndFeel);
    addAndMakeVisible (currentPresetLabel);

    savePresetButton.setButtonText ("Save Preset.");
    deletePresetButton.setButtonText ("Delete Preset.");

    for (auto* component : std::initializer_list<juce::Component*> { &factoryPresetBox, &presetNameEditor, &savePresetButton, &deletePresetButton, &userPresetBox })
        addAndMakeVisible (*component);

    presetMessage.setFont (customLookAndFeel.displayFont (11.0f));
    presetMessage.setJustificationType (juce::Justification::right);
    presetMessage.setColour (juce::Label::textColourId, juce::Colour (0xfffe0036));
    presetMessage.setBorderSize ({});
    presetMessage.setLookAndFeel (&smallCaptionLookAndFeel);
    addAndMakeVisible (presetMessage);

    addPresetBrowser();
}

void BrumoraAudioProcessorEditor::addPresetBrowser()
{
    *factoryPresetBox.getRootMenu() = PresetBrowser::factoryMenu();
    factoryPresetBox.setSelectedId (1, juce::dontSendNotification);

    presetPreviewLookAndFeel = std::make_unique<HoverPreviewLF> ([this] (const juce::String& entry)
                                                                 {
                                                                     previewPreset (entry);
                                                                 });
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
    previousPresetButton.setSymbol (FaceButton::arrowSymbol (false));
    nextPresetButton.setSymbol (FaceButton::arrowSymbol (true));
    addAndMakeVisible (previousPresetButton);
    addAndMakeVisible (nextPresetButton);

    previousPresetButton.onClick = [this]
    {
        stepPreset (-1);
    };
    nextPresetButton.onClick = [this]
    {
        stepPreset (1);
    };
}

void BrumoraAudioProcessorEditor::stepPreset (int direction)
{
    const auto position = presetBrowser.step (presetBrowser.positionOf (audioProcessor.getCurrentPresetName()), direction);

    if (presetBrowser.isFactory (position))
    {
        factoryPresetBox.setSelectedId (position + 1, juce::dontSendNotification);
        factoryPresetChosen();
    }
    else if (position >= 0)
    {
        userPresetBox.setSelectedId (position - presetBrowser.getNumFactoryPresets() + firstUserPresetId, juce::dontSendNotification);
        userPresetChosen();
    }
}

// A program chosen in the host's own preset menu: the window shows it as if
// it had been chosen here.
void BrumoraAudioProcessorEditor::followHostProgram()
{
    if (! audioProcessor.nameChosenProgram())
        return;

    updateControlsFromParameters();
    factoryPresetBox.setSelectedId (audioProcessor.getCurrentProgram() + 1, juce::dontSendNotification);
    userPresetBox.setSelectedId (noUserPresetId, juce::dontSendNotification);
    showPresetName (audioProcessor.getCurrentPresetName());
}

// The sound tools: the A/B switch and the copy act on the processor's slots,
// the dice on the sound, and the controls follow.
void BrumoraAudioProcessorEditor::addSoundToolBar()
{
    soundToolBar.onSwitchSlot = [this]
    {
        const BrumoraAudioProcessor::ScopedSoundStep step (audioProcessor);
        audioProcessor.getSoundSlots().switchSlots (audioProcessor.getParameters());
        updateControlsFromParameters();
        showToolState();
    };
    soundToolBar.onCopySlot = [this]
    {
        const BrumoraAudioProcessor::ScopedSoundStep step (audioProcessor);
        audioProcessor.getSoundSlots().copyCurrentToOther (audioProcessor.getParameters());
    };
    soundToolBar.onUndo = [this]
    {
        undoSoundStep();
    };
    soundToolBar.onRedo = [this]
    {
        redoSoundStep();
    };
    // A roll is heard at once, as a chosen preset is.
    soundToolBar.onRoll = [this]
    {
        audioProcessor.restartVoice();
        SoundDice::apply (audioProcessor, dice.roll());
        showRestoredSound();
    };
    addAndMakeVisible (soundToolBar);
}

// The slot heard and which way a copy goes, and whether undo and redo have a
// step, each frame; the tool bar changes only what differs.
void BrumoraAudioProcessorEditor::showToolState()
{
    soundToolBar.showState (audioProcessor.getSoundSlots().getActive(), audioProcessor.canUndoSoundStep(), audioProcessor.canRedoSoundStep());
}

bool BrumoraAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    using Keys = juce::ModifierKeys;

    if (presetNameEditor.hasKeyboardFocus (true))
        return false;

    if (key == juce::KeyPress ('z', Keys::ctrlModifier, 0))
        undoSoundStep();
    else if (key == juce::KeyPress ('z', Keys::ctrlModifier | Keys::shiftModifier, 0) || key == juce::KeyPress ('y', Keys::ctrlModifier, 0))
        redoSoundStep();
    else
        return false;

    return true;
}

void BrumoraAudioProcessorEditor::undoSoundStep()
{
    if (audioProcessor.undoSoundStep())
        showRestoredSound();
}

void BrumoraAudioProcessorEditor::redoSoundStep()
{
    if (audioProcessor.redoSoundStep())
        showRestoredSound();
}

// After an undo, a redo or a roll: the controls, the slot and the name
// follow, and a box shows the preset if that is one of its entries.
void BrumoraAudioProcessorEditor::showRestoredSound()
{
    const auto name = audioProcessor.getCurrentPresetName();
    const auto row = findFactoryPreset (name.toRawUTF8());
    const auto userIndex = row < 0 ? indexOfUserPreset (name) : -1;

    updateControlsFromParameters();
    showToolState();
    audioProcessor.setCurrentProgramShown (row);

    if (row >= 0)
        factoryPresetBox.setSelectedId (row + 1, juce::dontSendNotification);
    else
        factoryPresetBox.setText ("---", juce::dontSendNotification);

    userPresetBox.setSelectedId (userIndex >= 0 ? userIndex + firstUserPresetId : noUserPresetId, juce::dontSendNotification);
    showPresetName (name.isNotEmpty() ? name : juce::String ("DEFAULT"));
}

// The shown name carries a mark while the sound differs from that preset.
// Checked every frame, so the text is made only when the mark or the name changes.
void BrumoraAudioProcessorEditor::showModifiedMark()
{
    const auto marked = shownPresetName.isNotEmpty() && audioProcessor.soundDiffersFromNamedPreset();

    if (marked == shownMark && shownPresetName == markedName)
        return;

    shownMark = marked;
    markedName = shownPresetName;
    const auto text = marked ? shownPresetName + " *" : shownPresetName;

    if (currentPresetLabel.getText() != text)
        currentPresetLabel.setText (text, juce::dontSendNotification);
}

// Factory names first, then the user's files; the label, the stored name and
// the boxes' selections stay as they are until an entry is chosen. The sound
// heard before the list opened is where the next undo step starts.
void BrumoraAudioProcessorEditor::previewPreset (const juce::String& name)
{
    audioProcessor.keepUnrecordedSoundChange();

    const auto row = findFactoryPreset (name.toRawUTF8());

    if (row >= 0)
        applyFactoryPreset (row);
    else
        loadUserPresetByName (name);

    audioProcessor.lastNoteNumber.store (previewNote, std::memory_order_relaxed);
    audioProcessor.testNoteRequested.store (true);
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
    const auto result = presetStore.save (name, *PresetParameters::createUserPreset (audioProcessor));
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

    for (const auto& file : presetStore.list())
    {
        const auto id = userPresetPaths.size() + firstUserPresetId;
        userPresetPaths.add (file.getFullPathName());

        if (file.getFileNameWithoutExtension().isNotEmpty())
            userPresetBox.addItem (file.getFileNameWithoutExtension(), id);
    }

    userPresetBox.setSelectedId (noUserPresetId, juce::dontSendNotification);

    juce::StringArray names;

    for (const auto& path : userPresetPaths)
        names.add (juce::File (path).getFileNameWithoutExtension());

    presetBrowser.setUserPresets (names);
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

    presetStore.remove (juce::File (userPresetPaths[id - firstUserPresetId]));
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
    const BrumoraAudioProcessor::ScopedSoundStep step (audioProcessor);
    audioProcessor.restartVoice();
    applyFactoryPreset (row);
    audioProcessor.setCurrentProgramShown (row);
    audioProcessor.setCurrentPresetName (name);
    showPresetName (name);
    userPresetBox.setText ("---", juce::sendNotificationAsync);
}

void BrumoraAudioProcessorEditor::userPresetChosen()
{
    const auto id = userPresetBox.getSelectedId();

    if (id < firstUserPresetId || id > userPresetPaths.size() + 1)
        return;

    const auto path = userPresetPaths[id - firstUserPresetId];
    const auto name = juce::File (path).getFileNameWithoutExtension();
    const BrumoraAudioProcessor::ScopedSoundStep step (audioProcessor);
    loadUserPresetFile (path);
    audioProcessor.setCurrentPresetName (name);
    showPresetName (name);
    factoryPresetBox.setText ("---", juce::sendNotificationAsync);
}
