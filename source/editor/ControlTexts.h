#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string_view>
#include <vector>

// What the window's own controls (those that are not parameters) are called
// and what they do, in one table: tooltips and screen readers read it here.
// Parameters take theirs from the parameter table.
namespace ControlTexts
{
struct Entry
{
    const char* id;
    const char* title;
    const char* description;
};

// Every control's entry, in no particular order.
const std::vector<Entry>& all();

// The entry with this id, or nullptr.
const Entry* find (std::string_view id);

// Gives a control its title and description, and a tooltip "Title: description"
// where it shows tooltips.
void describe (juce::Component&, const juce::String& title, const juce::String& description);

// The same from the table.
void describe (juce::Component&, std::string_view id);
} // namespace ControlTexts
