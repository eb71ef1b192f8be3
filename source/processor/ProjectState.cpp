#include "ProjectState.h"

#include "BrumoraAudioProcessor.h"
#include "ParameterTable.h"
#include "XmlInput.h"

namespace
{
const juce::Identifier stateTag { "BrumoraState" };
const juce::Identifier presetNameAttribute { "presetName" };
const juce::Identifier windowSizeAttribute { "windowSize" };

} // namespace

namespace ProjectState
{
std::unique_ptr<juce::XmlElement> write (const BrumoraAudioProcessor& processor)
{
    auto state = std::make_unique<juce::XmlElement> (stateTag);

    for (const auto* stored : ParameterTable::inStateOrder())
    {
        const auto& entry = *stored;
        const auto* parameter = processor.findParameter (entry.id);
        const auto plain = parameter->convertFrom0to1 (parameter->getValue());

        if (entry.kind == ParameterTable::Kind::real)
            state->setAttribute (entry.stateAttribute, static_cast<double> (static_cast<const juce::AudioParameterFloat*> (parameter)->get()));
        else
            state->setAttribute (entry.stateAttribute, juce::roundToInt (plain));
    }

    if (const auto scale = processor.windowScale.load(); scale > 0)
        state->setAttribute (windowSizeAttribute, scale);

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

    // A state from an older or damaged project: what it lacks, or holds as
    // "nan" or "inf", takes the table's fallback.
    for (const auto& entry : ParameterTable::entries)
    {
        auto value = entry.kind == ParameterTable::Kind::real
                         ? static_cast<float> (XmlInput::readNumber (state, entry.stateAttribute, entry.stateFallback))
                         : static_cast<float> (XmlInput::readIndex (state, entry.stateAttribute, static_cast<int> (entry.stateFallback)));

        if (! std::isfinite (value))
            value = static_cast<float> (entry.stateFallback);

        auto* parameter = processor.findParameter (entry.id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Projects saved before the window could scale open at 100 %.
    processor.windowScale = WindowSettings::usableScale (XmlInput::readNumber (state, windowSizeAttribute.toString(), 100.0));
    processor.setCurrentPresetName (state.getStringAttribute (presetNameAttribute));
    return true;
}
} // namespace ProjectState
