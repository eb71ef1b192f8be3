#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

// Everything known about each parameter, in the order the host lists them:
// its host identity and range, how the project state and user preset files
// store it, and its caption in the window. New parameters go at the end, so
// saved automation keeps its place.
namespace ParameterTable
{
enum class Kind
{
    real,
    toggle,
    choice
};

struct Entry
{
    const char* id;
    const char* name;
    Kind kind;
    float minimum, maximum, step, defaultValue;
    std::array<const char*, 3> choices; // a choice's items, the rest nullptr

    // The project state's attribute and the value a state without it (or
    // with a damaged one) gets: older projects were saved before some
    // parameters existed, so this is not always the default.
    const char* stateAttribute;
    double stateFallback;
    int statePlace; // the order in which states are written

    // The user preset file's attribute and its place in the file; nullptr and
    // -1 for playing settings that presets leave where the user has set them.
    const char* presetAttribute;
    int presetPlace;

    // The caption under the control in the window, the control's full title,
    // and one sentence on what it does to the sound (the tooltip, what a
    // screen reader says and the manual's text).
    const char* caption;
    const char* title;
    const char* description;
};

extern const std::array<Entry, 25> entries;

// The entries in the order the project state, and a user preset file, are
// written (the presets' without the playing settings).
const std::vector<const Entry*>& inStateOrder();
const std::vector<const Entry*>& inPresetOrder();

// A choice's items as the host shows them.
juce::StringArray choicesOf (const Entry& entry);

// A sound parameter: one a preset sets, as against the playing settings.
inline bool isSound (const Entry& entry) noexcept
{
    return entry.presetAttribute != nullptr;
}

// The entry with this host id, or nullptr.
const Entry* find (const juce::String& id);
} // namespace ParameterTable
