#include "ProjectState.h"

#include "BrumoraAudioProcessor.h"
#include "ParameterTable.h"
#include "WindowScale.h"
#include "XmlInput.h"

namespace
{
const juce::Identifier stateTag { "BrumoraState" };
const juce::Identifier presetNameAttribute { "presetName" };
const juce::Identifier windowSizeAttribute { "windowSize" };
const juce::Identifier activeSlotAttribute { "soundSlot" };
// The other slot's values sit beside the current ones, under the same names
// with this in front: the state stays one element of attributes.
const juce::String otherSoundPrefix { "other_" };

} // namespace

namespace
{
// The other A/B slot; a state saved before the compare existed, or a value
// missing or damaged, takes the sound just restored.
void applySoundSlots (BrumoraAudioProcessor& processor, const juce::XmlElement& state)
{
    SoundSlots::Values other {};
    const auto hasSlots = state.hasAttribute (activeSlotAttribute);

    for (size_t i = 0; i < other.size(); ++i)
    {
        const auto& entry = ParameterTable::entries[i];
        auto* parameter = processor.findParameter (entry.id);
        other[i] = parameter->getValue();

        if (! hasSlots || ! ParameterTable::isSound (entry))
            continue;

        const auto current = static_cast<double> (parameter->convertFrom0to1 (other[i]));
        const auto value = static_cast<float> (XmlInput::readNumber (state, otherSoundPrefix + entry.stateAttribute, current));

        if (std::isfinite (value))
            other[i] = parameter->convertTo0to1 (value);
    }

    processor.getSoundSlots().restore (other, hasSlots ? XmlInput::readIndex (state, activeSlotAttribute.toString(), 0) : 0);
}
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

    // The A/B slot not playing, as plain values.
    const auto& slots = processor.getSoundSlots();
    const auto other = slots.getOther();
    state->setAttribute (activeSlotAttribute, slots.getActive());

    for (size_t i = 0; i < other.size(); ++i)
    {
        const auto& entry = ParameterTable::entries[i];

        if (ParameterTable::isSound (entry))
            state->setAttribute (otherSoundPrefix + entry.stateAttribute, static_cast<double> (processor.findParameter (entry.id)->convertFrom0to1 (other[i])));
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
    processor.windowScale = WindowScale::usable (XmlInput::readNumber (state, windowSizeAttribute.toString(), 100.0));
    processor.setCurrentPresetName (state.getStringAttribute (presetNameAttribute));
    applySoundSlots (processor, state);
    return true;
}
} // namespace ProjectState
