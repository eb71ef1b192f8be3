/*
 * Holds one table of the window's own controls, each with an id, a title and a description, and
 * gives a control its texts from it. The table is built on the first call to all(). find walks it
 * by id, and describe by id looks up the entry and hands its texts to the describe that sets the
 * title, the description and, where the control takes one, a tooltip.
 */
#include "ControlTexts.h"

namespace ControlTexts
{
namespace
{
// The five readouts share this one description.
constexpr const char* readoutDescription = "Shows the sound as it plays.";
} // namespace

const std::vector<Entry>& all()
{
    // A function-local static, so it is built once, on first use, and kept for the program's run.
    // Ids must differ, because find returns the first entry that matches.
    static const std::vector<Entry> entries {
        { "compare", "Compare A/B", "Switches the whole sound between two slots, A and B; the playing settings stay." },
        { "copySlot", "Copy slot", "Copies the sound of the slot you hear over the other slot." },
        { "undo", "Undo", "Takes back the last change to the sound: a control moved, a preset loaded, a switch, a copy or a roll (Ctrl+Z)." },
        { "redo", "Redo", "Brings back the change Undo took back (Ctrl+Shift+Z or Ctrl+Y)." },
        { "dice", "Dice", "Rolls a new 808 sound; the playing settings stay, and Undo takes the roll back." },
        { "previousPreset", "Previous preset", "Loads the preset before the current one: factory presets, then your saved ones." },
        { "nextPreset", "Next preset", "Loads the preset after the current one: factory presets, then your saved ones." },
        { "factoryPresets", "Factory presets", "Chooses a factory sound; the playing settings stay as they are." },
        { "presetName", "Preset name", "The name to save the current sound under." },
        { "savedPresets", "Saved presets", "Loads one of your saved presets." },
        { "savePreset", "Save preset", "Saves the current sound under the typed name." },
        { "deletePreset", "Delete preset", "Deletes the chosen saved preset." },
        { "test", "Test 808", "Plays the last note once a second, to shape the sound without a host." },
        { "stopTest", "Stop test", "Stops the repeating test note." },
        { "keyboard", "Keyboard", "Plays notes on the 808; the test repeats the last one." },
        { "windowSize", "Window size", "Shows the window at another size." },
        { "bounce", "Bounce", "Press to bounce the sound at the last played key, then drag the file into your DAW or sampler. "
                              "A click offers Save as, Show folder, the key and the format." },
        { "frequency", "Frequency in hertz", readoutDescription },
        { "note", "Note", readoutDescription },
        { "level", "Level in decibels", readoutDescription },
        { "cents", "Pitch in cents from middle C", readoutDescription },
        { "polarity", "Polarity", readoutDescription },
    };

    return entries;
}

const Entry* find (std::string_view id)
{
    // A plain linear search. Each id converts to a string_view and is compared by its characters,
    // so any equal string finds it, not only the same pointer.
    for (const auto& entry : all())
        if (id == entry.id)
            return &entry;

    return nullptr;
}

void describe (juce::Component& control, const juce::String& title, const juce::String& description)
{
    control.setTitle (title);
    control.setDescription (description);

    // Only controls that are a SettableTooltipClient get a tooltip, for example "Undo: Takes back
    // the last change…". Other controls keep just the title and the description.
    if (auto* withTooltip = dynamic_cast<juce::SettableTooltipClient*> (&control))
        withTooltip->setTooltip (title + ": " + description);
}

void describe (juce::Component& control, std::string_view id)
{
    const auto* entry = find (id);
    // An id missing from the table stops debug builds here. In a release build the control is left
    // without texts.
    jassert (entry != nullptr);

    if (entry != nullptr)
        describe (control, entry->title, entry->description);
}
} // namespace ControlTexts
