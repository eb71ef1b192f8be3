/*
 * Moves preset data onto the parameters and back. Factory rows are written field by field, user
 * presets walk the parameter table by attribute name, and saving writes the table in preset order.
 * Every value passes in plain units through setPlain, which converts it to the normalised form and
 * notifies the host.
 */
#include "PresetParameters.h"

#include "FactoryPresets.h"
#include "processor/BrumoraAudioProcessor.h"
#include "processor/ParameterTable.h"
#include "processor/XmlInput.h"

namespace
{
const juce::Identifier presetTag { "Brumora_Preset" };

void setPlain (juce::RangedAudioParameter& parameter, float value)
{
    // convertTo0to1 clamps and snaps the plain value to the parameter's range and step, giving the
    // 0..1 form that setValueNotifyingHost takes.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
}

float plainValue (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

} // namespace

namespace PresetParameters
{
void applySound (BrumoraAudioProcessor& p, const FactoryPreset& preset)
{
    const auto index = [] (float value)
    {
        // Truncates toward zero, so a choice stored as 1.7 selects index 1, not 2.
        return static_cast<float> (static_cast<int> (value));
    };

    setPlain (*p.subParam, preset.sub);
    setPlain (*p.boostParam, preset.boost);
    setPlain (*p.gainParam, preset.gain);
    setPlain (*p.speedParam, preset.speed);
    setPlain (*p.pitchAmountParam, preset.pitchAmount);
    setPlain (*p.pitchSpeedParam, preset.pitchSpeed);
    setPlain (*p.pitchCurveParam, index (preset.pitchCurve));
    setPlain (*p.saturationTypeParam, index (preset.saturationType));
    setPlain (*p.attackParam, preset.attack);
    setPlain (*p.decayParam, preset.decay);
    setPlain (*p.sustainParam, preset.sustain);
    setPlain (*p.releaseParam, preset.release);
    setPlain (*p.fadeParam, preset.fade);
    setPlain (*p.punchParam, preset.punch);
    setPlain (*p.harmonicsParam, preset.harmonics);
    setPlain (*p.darkParam, preset.dark);
    setPlain (*p.crushParam, preset.crush);
    setPlain (*p.glideParam, preset.glide);
    setPlain (*p.gritParam, preset.grit);
}

bool applyFactoryPreset (BrumoraAudioProcessor& p, int row)
{
    if (row < 0 || row >= static_cast<int> (factoryPresets.size()))
        return false;

    applySound (p, factoryPresets[static_cast<size_t> (row)]);
    return true;
}

// Each value the file holds is taken; a missing or damaged one keeps the
// current value. Playing settings the file does not store stay as they are.
bool applyUserPreset (BrumoraAudioProcessor& p, const juce::XmlElement& preset)
{
    if (! preset.hasTagName (presetTag))
        return false;

    for (const auto& entry : ParameterTable::entries)
    {
        // Entries without an attribute are not stored in presets, so their parameters keep their
        // values.
        if (entry.presetAttribute == nullptr)
            continue;

        // Dereferenced unchecked: every entry with a preset attribute must name one of the
        // processor's parameters.
        auto& parameter = *p.findParameter (entry.id);
        // The current plain value is the fallback passed to each reader, so an absent attribute
        // writes back what is already set.
        const auto current = plainValue (parameter);
        auto value = current;

        if (entry.kind == ParameterTable::Kind::real)
            value = static_cast<float> (XmlInput::readNumber (preset, entry.presetAttribute, current));
        else if (entry.kind == ParameterTable::Kind::choice)
            value = static_cast<float> (XmlInput::readIndex (preset, entry.presetAttribute, static_cast<int> (current)));
        else
            value = preset.getBoolAttribute (entry.presetAttribute, current >= 0.5f) ? 1.0f : 0.0f;

        // A NaN or infinite value read from the file leaves the parameter as it was.
        if (! std::isfinite (value))
            value = current;

        setPlain (parameter, value);
    }

    return true;
}

std::unique_ptr<juce::XmlElement> createUserPreset (const BrumoraAudioProcessor& p)
{
    auto preset = std::make_unique<juce::XmlElement> (presetTag);

    for (const auto* stored : ParameterTable::inPresetOrder())
    {
        const auto& entry = *stored;
        const auto& parameter = *p.findParameter (entry.id);

        // Real values are stored as the float parameter's own value; every other kind is rounded
        // to a whole number, so choices and switches are stored as integers.
        if (entry.kind == ParameterTable::Kind::real)
            preset->setAttribute (entry.presetAttribute, static_cast<double> (static_cast<const juce::AudioParameterFloat&> (parameter).get()));
        else
            preset->setAttribute (entry.presetAttribute, juce::roundToInt (plainValue (parameter)));
    }

    return preset;
}

std::unique_ptr<juce::XmlElement> readUserPresetFile (const juce::File& file)
{
    // Presets are a few hundred bytes; anything far larger is not one, and
    // reading it would stall the window that hovers it.
    if (file.getSize() > maxUserPresetFileBytes)
        return nullptr;

    auto preset = XmlInput::parseFile (file);
    // The parsed element is kept only when its root tag is the preset tag; anything else is
    // dropped and nullptr returned.
    return preset != nullptr && preset->hasTagName (presetTag) ? std::move (preset) : nullptr;
}
} // namespace PresetParameters
