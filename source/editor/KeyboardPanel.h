#pragma once

#include "WindowPanel.h"
#include "look/RoundedMidiKeyboardComponent.h"
#include "processor/BrumoraAudioProcessor.h"

#include <bitset>

// The on-screen keyboard, C1 to C6 in host notes: a key clicked here plays
// what the same host note plays, and the host's notes light the keys where
// they sound.
class KeyboardPanel : public WindowPanel,
                      private juce::MidiKeyboardState::Listener
{
public:
    explicit KeyboardPanel (BrumoraAudioProcessor&);

    // Keys clicked here and still held are let go, so none stays held in the voice.
    ~KeyboardPanel() override;

    // Lights the keys of the host notes reported since the last frame; panic
    // lets go of every key the host held. Keys clicked here stay as they are.
    // Run at every frame: the keys that went up or down since the last one,
    // by a click or a host note, are drawn again.
    void showHostNotes();

    void resized() override;

    // What the keyboard shows, on the message thread only: the keys clicked
    // here and the host's notes as the blocks report them.
    juce::MidiKeyboardState state;
    RoundedMidiKeyboardComponent keys { state, juce::MidiKeyboardComponent::horizontalKeyboard };

private:
    void handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;

    BrumoraAudioProcessor& processor;
    // Keys clicked here and not yet let go; true while host notes are being
    // shown, which the keyboard must not play.
    std::bitset<128> clickedKeys;
    bool showingHostNotes = false;

    JUCE_DECLARE_NON_COPYABLE (KeyboardPanel)
};
