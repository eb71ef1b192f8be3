#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The order in which presets are browsed: the factory rows first, in table
// order, then the user's presets in the order their folder lists them.
// Stepping wraps at both ends. Also builds the factory list grouped by category.
class PresetBrowser
{
public:
    // The factory presets as one sub-menu per category, in the categories'
    // order; each item's ID is its table row plus one.
    static juce::PopupMenu factoryMenu();

    // The user's presets as the user box lists them.
    void setUserPresets (const juce::StringArray& names) { userNames = names; }

    int getNumPresets() const noexcept;
    int getNumFactoryPresets() const noexcept;

    // A position in the order: the factory row, or the user preset's place
    // after the factory rows.
    bool isFactory (int position) const noexcept { return position >= 0 && position < getNumFactoryPresets(); }
    juce::String nameAt (int position) const;

    // The position of a preset by name, factory names first; -1 when none has it.
    int positionOf (const juce::String& name) const;

    // The position one step away (direction +1 or -1), wrapping at the ends.
    // From -1, nothing loaded, the next is the first and the previous the last.
    // Entries without a name are passed over; -1 when there is nothing to step to.
    int step (int from, int direction) const;

private:
    juce::StringArray userNames;
};
