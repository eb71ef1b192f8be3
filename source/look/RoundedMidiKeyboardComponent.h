#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

// The on-screen keyboard with rounded corners on a black ground; keys, colours
// and mouse handling are the framework's. The framework's keyboard looks for
// keys that went up or down on a 20 Hz clock of its own; this one has none:
// its owner asks at each frame it draws, so a still keyboard wakes nothing
// and a key lights at the next frame.
class RoundedMidiKeyboardComponent : public juce::MidiKeyboardComponent
{
public:
    RoundedMidiKeyboardComponent (juce::MidiKeyboardState& keyState, Orientation orientation)
        : MidiKeyboardComponent (keyState, orientation)
    {
        clock().stopTimer();
    }

    // Redraws the keys that went up or down since the last call.
    void showChangedKeys() { clock().timerCallback(); }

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

private:
    // The framework's keyboard is privately a Timer; a C-style cast is the
    // one conversion the language allows to a private base.
    juce::Timer& clock() { return *(juce::Timer*) this; }
};
