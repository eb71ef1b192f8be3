// The preset area of the window: factory presets, user preset files and the
// handlers of the preset widgets.

#include "BrumoraAudioProcessorEditor.h"
#include "presets/FactoryPresets.h"

namespace
{
const juce::Identifier presetTag { "Brumora_Preset" };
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

// Sets each of the nineteen values in column order, parameter first, then its
// control; the switch for the speed stays as it is.
void BrumoraAudioProcessorEditor::applyFactoryPreset (int row)
{
    if (row < 0 || row >= static_cast<int> (factoryPresets.size()))
        return;

    const auto& preset = factoryPresets[static_cast<size_t> (row)];
    auto& p = audioProcessor;

    const auto setKnob = [] (Knob& knob, juce::AudioParameterFloat& parameter, float value)
    {
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
        knob.slider.setValue (value, juce::dontSendNotification);
    };

    const auto setChoice = [] (Choice& choice, juce::AudioParameterChoice& parameter, float value)
    {
        const auto index = static_cast<int> (value);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (static_cast<float> (index)));
        choice.box.setSelectedId (index + 1, juce::dontSendNotification);
    };

    setKnob (subKnob, *p.subParam, preset.sub);
    setKnob (boostKnob, *p.boostParam, preset.boost);
    setKnob (gainKnob, *p.gainParam, preset.gain);
    setKnob (speedKnob, *p.speedParam, preset.speed);
    setKnob (pitchAmountKnob, *p.pitchAmountParam, preset.pitchAmount);
    setKnob (pitchSpeedKnob, *p.pitchSpeedParam, preset.pitchSpeed);
    setChoice (pitchCurveChoice, *p.pitchCurveParam, preset.pitchCurve);
    setChoice (saturationChoice, *p.saturationTypeParam, preset.saturationType);
    setKnob (attackKnob, *p.attackParam, preset.attack);
    setKnob (decayKnob, *p.decayParam, preset.decay);
    setKnob (sustainKnob, *p.sustainParam, preset.sustain);
    setKnob (releaseKnob, *p.releaseParam, preset.release);
    setKnob (fadeKnob, *p.fadeParam, preset.fade);
    setKnob (punchKnob, *p.punchParam, preset.punch);
    setKnob (harmonicsKnob, *p.harmonicsParam, preset.harmonics);
    setKnob (darkKnob, *p.darkParam, preset.dark);
    setKnob (crushKnob, *p.crushParam, preset.crush);
    setKnob (glideKnob, *p.glideParam, preset.glide);
    setKnob (gritKnob, *p.gritParam, preset.grit);

    updateEnvelopeView();
    audioProcessor.engineReady = true;
}

std::unique_ptr<juce::XmlElement> BrumoraAudioProcessorEditor::createUserPreset() const
{
    auto preset = std::make_unique<juce::XmlElement> (presetTag);
    const auto real = [&] (const char* name, const Knob& knob)
    {
        preset->setAttribute (name, knob.slider.getValue());
    };
    const auto index = [&] (const char* name, const Choice& choice)
    {
        preset->setAttribute (name, choice.box.getSelectedId() - 1);
    };

    real ("sub", subKnob);
    real ("boost", boostKnob);
    real ("gain", gainKnob);
    real ("pamt", pitchAmountKnob);
    real ("pspd", pitchSpeedKnob);
    index ("pcurv", pitchCurveChoice);
    index ("stype", saturationChoice);
    real ("attack", attackKnob);
    real ("decay", decayKnob);
    real ("sustain", sustainKnob);
    real ("release", releaseKnob);
    real ("speed", speedKnob);
    preset->setAttribute ("spd", speedActiveButton.getToggleState() ? 1 : 0);
    real ("fade", fadeKnob);
    real ("punch", punchKnob);
    real ("harm", harmonicsKnob);
    real ("dark", darkKnob);
    real ("glide", glideKnob);
    real ("crush", crushKnob);
    real ("grit", gritKnob);
    return preset;
}

// Saves under the typed name. A name that could write outside the preset
// folder, or a failed write, changes nothing and leaves the text for the user
// to correct.
bool BrumoraAudioProcessorEditor::saveUserPreset()
{
    const auto name = presetNameEditor.getText().trim();

    if (! audioProcessor.getPresetStore().save (name, *createUserPreset()))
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

// Applies a preset file. A missing attribute, or one that is not a finite
// number, leaves its setting as it is.
void BrumoraAudioProcessorEditor::loadUserPresetFile (const juce::String& path)
{
    const auto preset = juce::parseXML (juce::File (path));

    if (preset == nullptr || ! preset->hasTagName (presetTag))
        return;

    auto& p = audioProcessor;

    const auto loadReal = [&] (const char* name, Knob& knob, juce::AudioParameterFloat& parameter)
    {
        const auto current = knob.slider.getValue();
        auto value = static_cast<float> (preset->getDoubleAttribute (name, current));

        if (! std::isfinite (value))
            value = static_cast<float> (current);

        knob.slider.setValue (value, juce::dontSendNotification);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
    };

    const auto loadIndex = [&] (const char* name, Choice& choice, juce::AudioParameterChoice& parameter)
    {
        const auto index = preset->getIntAttribute (name, choice.box.getSelectedId() - 1);
        choice.box.setSelectedId (index + 1, juce::dontSendNotification);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (static_cast<float> (index)));
    };

    loadReal ("sub", subKnob, *p.subParam);
    loadReal ("boost", boostKnob, *p.boostParam);
    loadReal ("gain", gainKnob, *p.gainParam);
    loadReal ("pamt", pitchAmountKnob, *p.pitchAmountParam);
    loadReal ("pspd", pitchSpeedKnob, *p.pitchSpeedParam);
    loadIndex ("pcurv", pitchCurveChoice, *p.pitchCurveParam);
    loadIndex ("stype", saturationChoice, *p.saturationTypeParam);
    loadReal ("attack", attackKnob, *p.attackParam);
    loadReal ("decay", decayKnob, *p.decayParam);
    loadReal ("sustain", sustainKnob, *p.sustainParam);
    loadReal ("release", releaseKnob, *p.releaseParam);
    loadReal ("speed", speedKnob, *p.speedParam);
    loadReal ("fade", fadeKnob, *p.fadeParam);
    loadReal ("punch", punchKnob, *p.punchParam);
    loadReal ("harm", harmonicsKnob, *p.harmonicsParam);
    loadReal ("dark", darkKnob, *p.darkParam);
    loadReal ("glide", glideKnob, *p.glideParam);
    loadReal ("crush", crushKnob, *p.crushParam);
    loadReal ("grit", gritKnob, *p.gritParam);

    const auto speedOn = preset->getBoolAttribute ("spd", speedActiveButton.getToggleState());
    speedActiveButton.setToggleState (speedOn, juce::dontSendNotification);
    p.speedActiveParam->setValueNotifyingHost (speedOn ? 1.0f : 0.0f);

    updateSpeedKnobEnabled();
    updateEnvelopeView();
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
