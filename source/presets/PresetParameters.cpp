#include "PresetParameters.h"

#include "FactoryPresets.h"
#include "processor/BrumoraAudioProcessor.h"
#include "processor/XmlInput.h"

namespace
{
const juce::Identifier presetTag { "Brumora_Preset" };

void setPlain (juce::RangedAudioParameter& parameter, float value)
{
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
}

float plainValue (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

struct FileEntry
{
    const char* attribute;
    juce::RangedAudioParameter* parameter;
    bool isIndex;
};

// In the order a user preset file is read.
std::array<FileEntry, 19> fileEntries (const BrumoraAudioProcessor& p)
{
    return { {
        { "sub", p.subParam, false },
        { "boost", p.boostParam, false },
        { "gain", p.gainParam, false },
        { "pamt", p.pitchAmountParam, false },
        { "pspd", p.pitchSpeedParam, false },
        { "pcurv", p.pitchCurveParam, true },
        { "stype", p.saturationTypeParam, true },
        { "attack", p.attackParam, false },
        { "decay", p.decayParam, false },
        { "sustain", p.sustainParam, false },
        { "release", p.releaseParam, false },
        { "speed", p.speedParam, false },
        { "fade", p.fadeParam, false },
        { "punch", p.punchParam, false },
        { "harm", p.harmonicsParam, false },
        { "dark", p.darkParam, false },
        { "glide", p.glideParam, false },
        { "crush", p.crushParam, false },
        { "grit", p.gritParam, false },
    } };
}
} // namespace

namespace PresetParameters
{
bool applyFactoryPreset (BrumoraAudioProcessor& p, int row)
{
    if (row < 0 || row >= static_cast<int> (factoryPresets.size()))
        return false;

    const auto& preset = factoryPresets[static_cast<size_t> (row)];
    const auto index = [] (float value)
    {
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
    return true;
}

bool applyUserPreset (BrumoraAudioProcessor& p, const juce::XmlElement& preset)
{
    if (! preset.hasTagName (presetTag))
        return false;

    for (const auto& entry : fileEntries (p))
    {
        const auto current = plainValue (*entry.parameter);
        auto value = entry.isIndex ? static_cast<float> (XmlInput::readIndex (preset, entry.attribute, static_cast<int> (current)))
                                   : static_cast<float> (XmlInput::readNumber (preset, entry.attribute, current));

        if (! std::isfinite (value))
            value = current;

        setPlain (*entry.parameter, value);
    }

    const auto speedOn = preset.getBoolAttribute ("spd", p.speedActiveParam->get());
    p.speedActiveParam->setValueNotifyingHost (speedOn ? 1.0f : 0.0f);
    return true;
}

std::unique_ptr<juce::XmlElement> createUserPreset (const BrumoraAudioProcessor& p)
{
    auto preset = std::make_unique<juce::XmlElement> (presetTag);
    const auto real = [&] (const char* name, const juce::AudioParameterFloat* parameter)
    {
        preset->setAttribute (name, static_cast<double> (parameter->get()));
    };

    real ("sub", p.subParam);
    real ("boost", p.boostParam);
    real ("gain", p.gainParam);
    real ("pamt", p.pitchAmountParam);
    real ("pspd", p.pitchSpeedParam);
    preset->setAttribute ("pcurv", p.pitchCurveParam->getIndex());
    preset->setAttribute ("stype", p.saturationTypeParam->getIndex());
    real ("attack", p.attackParam);
    real ("decay", p.decayParam);
    real ("sustain", p.sustainParam);
    real ("release", p.releaseParam);
    real ("speed", p.speedParam);
    preset->setAttribute ("spd", p.speedActiveParam->get() ? 1 : 0);
    real ("fade", p.fadeParam);
    real ("punch", p.punchParam);
    real ("harm", p.harmonicsParam);
    real ("dark", p.darkParam);
    real ("glide", p.glideParam);
    real ("crush", p.crushParam);
    real ("grit", p.gritParam);
    return preset;
}

std::unique_ptr<juce::XmlElement> readUserPresetFile (const juce::File& file)
{
    // Presets are a few hundred bytes; anything far larger is not one, and
    // reading it would stall the window that hovers it.
    if (file.getSize() > maxUserPresetFileBytes)
        return nullptr;

    auto preset = XmlInput::parseFile (file);
    return preset != nullptr && preset->hasTagName (presetTag) ? std::move (preset) : nullptr;
}
} // namespace PresetParameters
