#include "ProjectState.h"

#include "BrumoraAudioProcessor.h"
#include "XmlInput.h"

namespace
{
const juce::Identifier stateTag { "BrumoraState" };
const juce::Identifier presetNameAttribute { "presetName" };

enum class Stored
{
    real,
    switchValue,
    choiceIndex
};

struct StoredParameter
{
    const char* attribute;
    juce::RangedAudioParameter* parameter;
    Stored kind;
    double fallback;
};

// In the order they are written and read. The fallbacks are the values a state
// from an older or damaged project gets; they are not the parameter defaults.
std::array<StoredParameter, 20> storedParameters (const BrumoraAudioProcessor& p)
{
    return { {
        { "sub", p.subParam, Stored::real, 0.7 },
        { "boost", p.boostParam, Stored::real, 4.0 },
        { "gain", p.gainParam, Stored::real, 1.2 },
        { "pamt", p.pitchAmountParam, Stored::real, 0.4 },
        { "pspd", p.pitchSpeedParam, Stored::real, 0.2 },
        { "spdOn", p.speedActiveParam, Stored::switchValue, 0.0 },
        { "pcurv", p.pitchCurveParam, Stored::choiceIndex, 0.0 },
        { "stype", p.saturationTypeParam, Stored::choiceIndex, 0.0 },
        { "attack", p.attackParam, Stored::real, 0.01 },
        { "decay", p.decayParam, Stored::real, 0.15 },
        { "sustain", p.sustainParam, Stored::real, 0.0 },
        { "release", p.releaseParam, Stored::real, 0.25 },
        { "fade", p.fadeParam, Stored::real, 0.5 },
        { "speed", p.speedParam, Stored::real, 1.0 },
        { "punch", p.punchParam, Stored::real, 0.0 },
        { "harm", p.harmonicsParam, Stored::real, 0.0 },
        { "dark", p.darkParam, Stored::real, 0.0 },
        { "crush", p.crushParam, Stored::real, 0.0 },
        { "glide", p.glideParam, Stored::real, 0.0 },
        { "grit", p.gritParam, Stored::real, 0.0 },
    } };
}
} // namespace

namespace ProjectState
{
std::unique_ptr<juce::XmlElement> write (const BrumoraAudioProcessor& processor)
{
    auto state = std::make_unique<juce::XmlElement> (stateTag);

    for (const auto& stored : storedParameters (processor))
    {
        switch (stored.kind)
        {
            case Stored::real:
                state->setAttribute (stored.attribute, static_cast<double> (static_cast<juce::AudioParameterFloat*> (stored.parameter)->get()));
                break;
            case Stored::switchValue:
                state->setAttribute (stored.attribute, static_cast<juce::AudioParameterBool*> (stored.parameter)->get() ? 1 : 0);
                break;
            case Stored::choiceIndex:
                state->setAttribute (stored.attribute, static_cast<juce::AudioParameterChoice*> (stored.parameter)->getIndex());
                break;
        }
    }

    return state;
}

void writePresetName (juce::XmlElement& state, const juce::String& name)
{
    state.setAttribute (presetNameAttribute, name);
}

bool apply (BrumoraAudioProcessor& processor, const juce::XmlElement& state)
{
    if (! state.hasTagName (stateTag))
        return false;

    for (const auto& stored : storedParameters (processor))
    {
        auto value = stored.kind == Stored::real
                         ? static_cast<float> (XmlInput::readNumber (state, stored.attribute, stored.fallback))
                         : static_cast<float> (XmlInput::readIndex (state, stored.attribute, 0));

        // "nan" or "inf" in a damaged project would poison the parameter.
        if (! std::isfinite (value))
            value = static_cast<float> (stored.fallback);

        stored.parameter->setValueNotifyingHost (stored.parameter->convertTo0to1 (value));
    }

    processor.setCurrentPresetName (state.getStringAttribute (presetNameAttribute));
    return true;
}
} // namespace ProjectState
