#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

// The on-screen keyboard with rounded corners on a black ground; keys, colours
// and mouse handling are the framework's.
class RoundedMidiKeyboardComponent : public juce::MidiKeyboardComponent
{
public:
    using MidiKeyboardComponent::MidiKeyboardComponent;

    void paint (juce::Graphics& g) override
    {
        const auto bounds = getLocalBounds().toFloat();
        g.fillAll (juce::Colour (0xff000000));

        juce::Path rounded;
        rounded.addRoundedRectangle (bounds, 10.0f);
        g.reduceClipRegion (rounded);

        // Background, then each octave's white keys before its black keys.
        MidiKeyboardComponent::paint (g);
    }
};
