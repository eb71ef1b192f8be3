/*
 * Runs the preset section: a factory box, a box of the user's preset files, a name field with save
 * and delete, and previous and next arrows. Every path that changes the sound goes through the
 * processor and PresetParameters and then soundLoaded, which tells the owner so that its controls
 * follow. userPresetPaths lists the files in the order of the user box, whose IDs start at 2 after
 * the "---" entry. The shown name lives in shownPresetName, and showModifiedMark adds a " *" while
 * the sound differs from that preset.
 */
#include "PresetPanel.h"

#include "ControlTexts.h"
#include "WindowColours.h"
#include "look/KeyFaces.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetParameters.h"

namespace
{
// The preview plays host note 48 (C2), in the engine's numbers.
constexpr int previewNote = 48 + BrumoraAudioProcessor::hostNoteRaise;
// ID of the "---" entry in the user box, which means no file is chosen.
constexpr int noUserPresetId = 1;
// The file at userPresetPaths[i] has ID i + 2.
constexpr int firstUserPresetId = 2;
constexpr int presetSelectionDelayMilliseconds = 50;
} // namespace

PresetPanel::PresetPanel (BrumoraAudioProcessor& processorToUse, UserPresetStore& presets, CustomLookAndFeel& lookAndFeel)
    : WindowPanel ({ 760, 82, 420, 177 }),
      processor (processorToUse),
      presetStore (presets)
{
    struct Caption
    {
        juce::Label& label;
        const char* text;
        juce::Colour colour;
    };

    // Each caption is given its text and colour here and its font below.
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

    for (auto* label : { &factoryPresetsCaption, &currentPresetCaption, &userPresetsCaption, &settingsLabel, &presetsLabel, &currentPresetLabel })
        label->setFont (juce::Font (14.0f));

    factoryPresetsCaption.setJustificationType (juce::Justification::left);
    userPresetsCaption.setJustificationType (juce::Justification::left);

    // A placeholder until the end of the constructor sets the processor's own name.
    currentPresetLabel.setText ("DEFAULT", juce::dontSendNotification);
    currentPresetLabel.setColour (juce::Label::textColourId, WindowColours::accentBlue);
    // Reset in the destructor, as are the two boxes and presetMessage, so none keeps a
    // look-and-feel that is being destroyed.
    currentPresetLabel.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (currentPresetLabel);

    presetNameEditor.setFont (juce::Font (14.0f));
    presetNameEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    presetNameEditor.setColour (juce::TextEditor::textColourId, juce::Colour (0xfffe0036));
    presetNameEditor.setColour (juce::TextEditor::highlightColourId, WindowColours::barTextBlack);
    presetNameEditor.setTextToShowWhenEmpty ("Type Preset Name", WindowColours::barTextBlack);

    savePresetButton.setButtonText ("Save Preset.");
    deletePresetButton.setButtonText ("Delete Preset.");

    for (auto* component : std::initializer_list<juce::Component*> { &factoryPresetBox, &presetNameEditor, &savePresetButton, &deletePresetButton, &userPresetBox })
        addAndMakeVisible (*component);

    presetMessage.setFont (lookAndFeel.displayFont (11.0f));
    presetMessage.setJustificationType (juce::Justification::right);
    presetMessage.setColour (juce::Label::textColourId, juce::Colour (0xfffe0036));
    presetMessage.setBorderSize ({});
    presetMessage.setLookAndFeel (&smallCaptionLookAndFeel);
    addAndMakeVisible (presetMessage);

    addBrowsing();

    const std::pair<juce::Component*, const char*> described[] = {
        { &factoryPresetBox, "factoryPresets" }, { &presetNameEditor, "presetName" }, { &userPresetBox, "savedPresets" }, { &savePresetButton, "savePreset" }, { &deletePresetButton, "deletePreset" }, { &previousPresetButton, "previousPreset" }, { &nextPresetButton, "nextPreset" }
    };

    for (const auto& [control, id] : described)
        ControlTexts::describe (*control, id);

    setFocusOrder ({ &previousPresetButton, &nextPresetButton, &factoryPresetBox, &presetNameEditor, &userPresetBox, &savePresetButton, &deletePresetButton });

    // The user list is filled first, so the browser knows the saved presets before anything is
    // stepped or looked up.
    refreshUserPresetList();
    // An empty name from the processor is shown as "DEFAULT".
    showPresetName (processor.getCurrentPresetName().isNotEmpty() ? processor.getCurrentPresetName() : juce::String ("DEFAULT"));
}

PresetPanel::~PresetPanel()
{
    // presetPreviewLookAndFeel and smallCaptionLookAndFeel are members destroyed before the
    // controls that use them, so the controls drop them first.
    for (auto* component : std::initializer_list<juce::Component*> { &factoryPresetBox, &userPresetBox, &currentPresetLabel, &presetMessage })
        component->setLookAndFeel (nullptr);
}

void PresetPanel::addBrowsing()
{
    *factoryPresetBox.getRootMenu() = PresetBrowser::factoryMenu();
    // The first factory entry is selected without loading it.
    factoryPresetBox.setSelectedId (1, juce::dontSendNotification);

    // Both boxes share this look-and-feel, so hovering an entry in either list runs previewPreset
    // with that entry's text.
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
        // The list is rebuilt even when the save failed.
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

void PresetPanel::resized()
{
    place (settingsLabel, { 760, 82, 100, 20 });
    place (currentPresetCaption, { 760, 100, 150, 20 });
    place (currentPresetLabel, { 760, 110, 106, 40 });
    place (previousPresetButton, KeyFaces::previousPreset);
    place (nextPresetButton, KeyFaces::nextPreset);
    place (presetsLabel, { 760, 138, 100, 40 });
    place (factoryPresetsCaption, { 760, 160, 130, 25 });
    place (factoryPresetBox, { 765, 188, 130, 25 });
    place (userPresetsCaption, { 910, 162, 120, 25 });
    place (presetNameEditor, { 910, 188, 130, 25 });
    place (userPresetBox, { 910, 218, 130, 25 });
    place (savePresetButton, { 1047, 186, 130, 30 });
    place (deletePresetButton, { 1047, 216, 130, 30 });
    place (presetMessage, { 760, 245, 420, 14 });
}

void PresetPanel::soundLoaded()
{
    // The owner hears first; the engine is marked ready after its controls have followed.
    if (onSoundLoaded != nullptr)
        onSoundLoaded();

    processor.engineReady = true;
}

void PresetPanel::showPresetName (const juce::String& name)
{
    shownPresetName = name;
    // Run before the processor gets the name, against the name just stored.
    showModifiedMark();
    processor.setDisplayedPresetName (name);
}

void PresetPanel::followHostProgram()
{
    // Returns unless the processor reports a program chosen by the host.
    if (! processor.nameChosenProgram())
        return;

    // The processor applied the host's program and readied the engine
    // itself; the panel only tells its owner and shows the name.
    if (onSoundLoaded != nullptr)
        onSoundLoaded();

    // Program 3 selects ID 4, the same index + 1 numbering the factory box uses everywhere.
    factoryPresetBox.setSelectedId (processor.getCurrentProgram() + 1, juce::dontSendNotification);
    userPresetBox.setSelectedId (noUserPresetId, juce::dontSendNotification);
    showPresetName (processor.getCurrentPresetName());
}

void PresetPanel::showRestoredName()
{
    const auto name = processor.getCurrentPresetName();
    // User files are searched only when the name is not a factory preset, so a factory name wins
    // over a file of the same name.
    const auto row = findFactoryPreset (name.toRawUTF8());
    const auto userIndex = row < 0 ? indexOfUserPreset (name) : -1;

    // Row is -1 when the name is not a factory preset.
    processor.setCurrentProgramShown (row);

    if (row >= 0)
        factoryPresetBox.setSelectedId (row + 1, juce::dontSendNotification);
    else
        factoryPresetBox.setText ("---", juce::dontSendNotification);

    userPresetBox.setSelectedId (userIndex >= 0 ? userIndex + firstUserPresetId : noUserPresetId, juce::dontSendNotification);
    showPresetName (name.isNotEmpty() ? name : juce::String ("DEFAULT"));
}

void PresetPanel::stepPreset (int direction)
{
    // Positions count the factory presets first, then the user's files; a position below 0 loads
    // nothing.
    const auto position = presetBrowser.step (presetBrowser.positionOf (processor.getCurrentPresetName()), direction);

    if (presetBrowser.isFactory (position))
    {
        factoryPresetBox.setSelectedId (position + 1, juce::dontSendNotification);
        factoryPresetChosen();
    }
    else if (position >= 0)
    {
        // With 20 factory presets, position 22 is the user preset at index 2, ID 4.
        userPresetBox.setSelectedId (position - presetBrowser.getNumFactoryPresets() + firstUserPresetId, juce::dontSendNotification);
        userPresetChosen();
    }
}

// The shown name carries a mark while the sound differs from that preset.
// Checked every frame, so the text is made only when the mark or the name changes.
void PresetPanel::showModifiedMark()
{
    // An empty name is never marked.
    const auto marked = shownPresetName.isNotEmpty() && processor.soundDiffersFromNamedPreset();

    // markedName starts as "\n", which no preset name equals, so the first call always sets the
    // label.
    if (marked == shownMark && shownPresetName == markedName)
        return;

    shownMark = marked;
    markedName = shownPresetName;
    const auto text = marked ? shownPresetName + " *" : shownPresetName;

    // setText runs only when the text really changes.
    if (currentPresetLabel.getText() != text)
        currentPresetLabel.setText (text, juce::dontSendNotification);
}

// Factory names first, then the user's files; the label, the stored name and
// the boxes' selections stay as they are until an entry is chosen. The sound
// heard before the list opened is where the next undo step starts.
void PresetPanel::previewPreset (const juce::String& name)
{
    // Keeps the sound from before the preview as the start of the next undo step.
    processor.keepUnrecordedSoundChange();

    const auto row = findFactoryPreset (name.toRawUTF8());

    if (row >= 0)
        applyFactoryPreset (row);
    else
        loadUserPresetByName (name);

    // The note number is stored before the request flag is raised.
    processor.lastNoteNumber.store (previewNote, std::memory_order_relaxed);
    processor.testNoteRequested.store (true);
}

// The nineteen values in column order, then the controls follow; the switch
// for the speed stays as it is.
void PresetPanel::applyFactoryPreset (int row)
{
    // A row the table rejects leaves the sound as it was and tells nobody.
    if (! PresetParameters::applyFactoryPreset (processor, row))
        return;

    soundLoaded();
}

// Saves under the typed name. A name that could write outside the preset
// folder, or a failed write, changes nothing, says what went wrong under the
// buttons and leaves the text for the user to correct.
bool PresetPanel::saveUserPreset()
{
    // Surrounding spaces are trimmed before the name reaches the store.
    const auto name = presetNameEditor.getText().trim();
    const auto result = presetStore.save (name, *PresetParameters::createUserPreset (processor));
    presetMessage.setText (result.getErrorMessage(), juce::dontSendNotification);

    if (result.failed())
        return false;

    // Reached only after a good save, so the name is set and the field cleared only then.
    processor.setCurrentPresetName (name);
    presetNameEditor.clear();

    // The panel may be gone before the delay ends; the safe pointer is then null and the callback
    // does nothing.
    juce::Component::SafePointer<PresetPanel> safeThis (this);
    juce::Timer::callAfterDelay (presetSelectionDelayMilliseconds, [safeThis, name]
                                 {
                                     if (auto* panel = safeThis.getComponent())
                                     {
                                         panel->refreshUserPresetList();
                                         // The new file is found by name in the rebuilt list and
                                         // selected without loading it again.
                                         const auto index = panel->indexOfUserPreset (name);

                                         if (index >= 0)
                                             panel->userPresetBox.setSelectedId (index + firstUserPresetId, juce::dontSendNotification);
                                     }
                                 });
    return true;
}

void PresetPanel::refreshUserPresetList()
{
    // Box and paths are cleared together, so IDs and path indices stay aligned.
    userPresetBox.clear (juce::dontSendNotification);
    userPresetPaths.clear();
    userPresetBox.addItem ("---", noUserPresetId);

    for (const auto& file : presetStore.list())
    {
        // The ID comes from the number of paths, not of items, so a file with an empty name is
        // kept in userPresetPaths without an item and later IDs still match their paths.
        const auto id = userPresetPaths.size() + firstUserPresetId;
        userPresetPaths.add (file.getFullPathName());

        if (file.getFileNameWithoutExtension().isNotEmpty())
            userPresetBox.addItem (file.getFileNameWithoutExtension(), id);
    }

    userPresetBox.setSelectedId (noUserPresetId, juce::dontSendNotification);

    juce::StringArray names;

    // Names are taken from every path, empty ones included, so the browser's positions line up
    // with userPresetPaths.
    for (const auto& path : userPresetPaths)
        names.add (juce::File (path).getFileNameWithoutExtension());

    presetBrowser.setUserPresets (names);
}

int PresetPanel::indexOfUserPreset (const juce::String& name) const
{
    // The first file with that name wins; -1 when none matches.
    for (int i = 0; i < userPresetPaths.size(); ++i)
        if (juce::File (userPresetPaths[i]).getFileNameWithoutExtension() == name)
            return i;

    return -1;
}

// Applies a preset file; a file that does not parse or holds something else
// changes nothing.
void PresetPanel::loadUserPresetFile (const juce::String& path)
{
    const auto preset = PresetParameters::readUserPresetFile (juce::File (path));

    // Neither a missing nor a rejected preset reaches soundLoaded.
    if (preset == nullptr || ! PresetParameters::applyUserPreset (processor, *preset))
        return;

    soundLoaded();
}

bool PresetPanel::loadUserPresetByName (const juce::String& name)
{
    const auto index = indexOfUserPreset (name);

    if (index < 0)
        return false;

    loadUserPresetFile (userPresetPaths[index]);
    return true;
}

void PresetPanel::deleteSelectedUserPreset()
{
    const auto id = userPresetBox.getSelectedId();

    // Only IDs 2 to size + 1 name a file; "---" (ID 1) and no selection (ID 0) delete nothing.
    if (id < firstUserPresetId || id > userPresetPaths.size() + 1)
        return;

    presetStore.remove (juce::File (userPresetPaths[id - firstUserPresetId]));
    refreshUserPresetList();
    // An empty name clears the label and is never marked.
    showPresetName ({});
}

// A factory choice restarts the note so that it is heard at once.
void PresetPanel::factoryPresetChosen()
{
    const auto row = factoryPresetBox.getSelectedId() - 1;

    // ID 0, as when the box shows text that is not an entry, gives row -1 and loads nothing.
    if (row < 0 || row >= static_cast<int> (factoryPresets.size()))
        return;

    const juce::String name (factoryPresets[static_cast<size_t> (row)].name);
    // The step is held until the method returns, so the restart, the new values and the name all
    // happen while it exists.
    const BrumoraAudioProcessor::ScopedSoundStep step (processor);
    processor.restartVoice();
    applyFactoryPreset (row);
    processor.setCurrentProgramShown (row);
    processor.setCurrentPresetName (name);
    showPresetName (name);
    // The asynchronous change reaches userPresetChosen, which returns because "---" selects ID 1.
    userPresetBox.setText ("---", juce::sendNotificationAsync);
}

void PresetPanel::userPresetChosen()
{
    const auto id = userPresetBox.getSelectedId();

    // Same ID range as deleteSelectedUserPreset: only IDs that name a file load anything.
    if (id < firstUserPresetId || id > userPresetPaths.size() + 1)
        return;

    const auto path = userPresetPaths[id - firstUserPresetId];
    const auto name = juce::File (path).getFileNameWithoutExtension();
    const BrumoraAudioProcessor::ScopedSoundStep step (processor);
    loadUserPresetFile (path);
    processor.setCurrentPresetName (name);
    showPresetName (name);
    // When no factory entry has that text the selected ID becomes 0, so factoryPresetChosen,
    // reached asynchronously, loads nothing.
    factoryPresetBox.setText ("---", juce::sendNotificationAsync);
}
