/*
 * Shows an on-screen keyboard from note 36 to 96 that works in two directions. A key clicked here
 * reaches the listener callbacks, which record it in clickedKeys and press it in the processor.
 * Host notes are drained from the processor each frame by showHostNotes and written into the same
 * keyboard state under a flag that keeps them from being played back. The destructor lets go of
 * any clicked key still held.
 */
#include "KeyboardPanel.h"

#include "ControlTexts.h"
#include "WindowColours.h"

namespace
{
constexpr int lowestKey = 36;
constexpr int highestKey = 96;
} // namespace

// Five octaves whose white keys fill the keyboard's width exactly.
KeyboardPanel::KeyboardPanel (BrumoraAudioProcessor& processorToUse)
    : WindowPanel ({ 20, 590, 1160, 100 }),
      processor (processorToUse)
{
    // 36 to 96 spans five octaves plus the top C, which is 36 white keys, so each key is 1160 /
    // 36, about 32.2 px wide.
    int whiteKeys = 0;

    for (int note = lowestKey; note <= highestKey; ++note)
        if (! juce::MidiMessage::isMidiNoteBlack (note))
            ++whiteKeys;

    keys.setAvailableRange (lowestKey, highestKey);
    keys.setLowestVisibleKey (lowestKey);
    keys.setKeyWidth (1160.0f / static_cast<float> (whiteKeys));
    keys.setScrollButtonsVisible (false);
    // Reached with Tab, where its keys play; a click on a key leaves the
    // keyboard focus where it was, so the host keeps its shortcuts.
    keys.setWantsKeyboardFocus (true);
    keys.setMouseClickGrabsKeyboardFocus (false);
    keys.setOpaque (true);
    keys.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, WindowColours::accentBlue);
    keys.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, WindowColours::accentBlue);
    keys.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xff181818));
    keys.setColour (juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (0xff000000));
    addAndMakeVisible (keys);

    ControlTexts::describe (keys, "keyboard");
    setFocusOrder ({ &keys });
    // The panel listens to its own state, so clicks on keys arrive as handleNoteOn and
    // handleNoteOff.
    state.addListener (this);
}

KeyboardPanel::~KeyboardPanel()
{
    state.removeListener (this);

    // Each clicked key still down is released in the processor, so no voice stays held once the
    // panel is gone.
    for (int note = 0; note < 128; ++note)
        if (clickedKeys[static_cast<size_t> (note)])
            processor.releaseOnScreenKey (note);
}

void KeyboardPanel::resized()
{
    place (keys, { 20, 590, 1160, 100 });
}

// A key clicked here plays like a host note, at the click's velocity, and
// becomes the note the test repeats once it sounds.
void KeyboardPanel::handleNoteOn (juce::MidiKeyboardState*, int, int midiNoteNumber, float velocity)
{
    // showHostNotes writes host notes into the same state, which calls back here; skipping them
    // keeps host notes from being sent back as clicks.
    if (showingHostNotes)
        return;

    // The mask keeps the bitset index within 0 to 127.
    clickedKeys.set (static_cast<size_t> (midiNoteNumber & 0x7f));
    processor.pressOnScreenKey (midiNoteNumber, velocity);
}

void KeyboardPanel::handleNoteOff (juce::MidiKeyboardState*, int, int midiNoteNumber, float)
{
    if (showingHostNotes)
        return;

    clickedKeys.reset (static_cast<size_t> (midiNoteNumber & 0x7f));
    processor.releaseOnScreenKey (midiNoteNumber);
}

void KeyboardPanel::showHostNotes()
{
    // The flag is restored to false when this method returns, even if the callback throws.
    const juce::ScopedValueSetter<bool> showing (showingHostNotes, true);

    processor.takeHostNotes ([this] (const NoteQueue::Message& message)
                             {
                                 // The status is the high nibble and the channel the low nibble
                                 // plus one, so 0x93 is a note-on on channel 4.
                                 const auto status = message.bytes[0] & 0xf0;
                                 const auto channel = (message.bytes[0] & 0x0f) + 1;
                                 const auto note = static_cast<int> (message.bytes[1]);

                                 // A note-on with velocity 0 counts as a note-off; velocity 100
                                 // lights the key at 100 / 127, about 0.79. Any other message
                                 // releases every key on all 16 channels except those clicked
                                 // here.
                                 if (status == 0x90 && message.bytes[2] > 0)
                                     state.noteOn (channel, note, static_cast<float> (message.bytes[2]) / 127.0f);
                                 else if (status == 0x80 || status == 0x90)
                                     state.noteOff (channel, note, 0.0f);
                                 else
                                     for (int key = 0; key < 128; ++key)
                                         if (! clickedKeys[static_cast<size_t> (key)])
                                             for (int c = 1; c <= 16; ++c)
                                                 state.noteOff (c, key, 0.0f);
                             });
    // Only the keys whose state changed are repainted.
    keys.showChangedKeys();
}
