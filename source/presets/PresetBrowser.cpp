/*
 * Maps one browsing order onto positions, builds the category menu from the factory table, and
 * steps through positions with wraparound. Positions below the factory count index the table
 * directly; later ones index userNames after the factory count is subtracted, so setUserPresets
 * must run before nameAt or step can reach user entries.
 */
#include "PresetBrowser.h"

#include "FactoryPresets.h"

#include <cstring>

juce::PopupMenu PresetBrowser::factoryMenu()
{
    juce::PopupMenu menu;

    for (const auto* category : factoryCategories)
    {
        juce::PopupMenu presets;

        for (size_t row = 0; row < factoryPresets.size(); ++row)
            if (std::strcmp (factoryPresets[row].category, category) == 0)
                presets.addItem (static_cast<int> (row) + 1, factoryPresets[row].name);

        if (presets.getNumItems() > 0)
            menu.addSubMenu (category, presets);
    }

    return menu;
}

int PresetBrowser::getNumFactoryPresets() const noexcept
{
    return static_cast<int> (factoryPresets.size());
}

int PresetBrowser::getNumPresets() const noexcept
{
    return getNumFactoryPresets() + userNames.size();
}

juce::String PresetBrowser::nameAt (int position) const
{
    if (isFactory (position))
        return factoryPresets[static_cast<size_t> (position)].name;

    return userNames[position - getNumFactoryPresets()];
}

int PresetBrowser::positionOf (const juce::String& name) const
{
    const auto row = findFactoryPreset (name.toRawUTF8());

    if (row >= 0)
        return row;

    const auto index = userNames.indexOf (name);
    return index >= 0 ? getNumFactoryPresets() + index : -1;
}

int PresetBrowser::step (int from, int direction) const
{
    const auto count = getNumPresets();

    if (count == 0)
        return -1;

    // A start outside the order is placed so that the first move lands on an end: with 5 presets,
    // +1 starts at 4 and lands on 0, and -1 starts at 0 and lands on 4.
    auto position = from < 0 || from >= count ? (direction > 0 ? count - 1 : 0) : from;

    // A file listed without a name cannot be chosen, so it is passed over.
    for (int tries = 0; tries < count; ++tries)
    {
        // Adding count - 1 steps back one place without going negative before the modulo.
        position = (position + (direction > 0 ? 1 : count - 1)) % count;

        if (nameAt (position).isNotEmpty())
            return position;
    }

    return -1;
}
