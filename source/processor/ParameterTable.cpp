#include "ParameterTable.h"

#include <algorithm>

namespace ParameterTable
{
using K = Kind;

// clang-format off
const std::array<Entry, 23> entries { {
    // id, name, kind, range, step, default, choices; state attribute, fallback and place; preset attribute and place; caption
    { "sub",    "Sub Level",    K::real,   0.0f,  4.0f, 0.01f, 1.0f,  {},                                      "sub",     0.7,  0,  "sub",     0,  "Sub Level" },
    { "boost",  "Boost",        K::real,   0.0f,  4.0f, 0.01f, 0.2f,  {},                                      "boost",   4.0,  1,  "boost",   1,  "Boost" },
    { "gain",   "Gain",         K::real,   0.1f,  4.0f, 0.01f, 0.5f,  {},                                      "gain",    1.2,  2,  "gain",    2,  "Gain" },
    { "speed",  "Speed",        K::real,   0.1f,  2.0f, 0.01f, 0.3f,  {},                                      "speed",   1.0,  13, "speed",   11, "Speed" },
    { "spdOn",  "Speed Active", K::toggle, 0.0f,  1.0f, 1.0f,  0.0f,  {},                                      "spdOn",   0.0,  5,  "spd",     12, "Speed Active" },
    { "pamt",   "Pitch Amount", K::real,   0.0f,  1.0f, 0.01f, 0.35f, {},                                      "pamt",    0.4,  3,  "pamt",    3,  "Pitch Amt" },
    { "pspd",   "Pitch Speed",  K::real,   0.0f,  2.0f, 0.01f, 0.2f,  {},                                      "pspd",    0.2,  4,  "pspd",    4,  "Pitch Spd" },
    { "pcurv",  "Pitch Curve",  K::choice, 0.0f,  1.0f, 1.0f,  0.0f,  { "Linear", "Exponential" },             "pcurv",   0.0,  6,  "pcurv",   5,  "Pitch Curve" },
    { "stype",  "Saturation",   K::choice, 0.0f,  2.0f, 1.0f,  0.0f,  { "SoftClip", "HardClip", "Waveshape" }, "stype",   0.0,  7,  "stype",   6,  "Sat Type" },
    { "attack", "Attack",       K::real,   0.01f, 0.5f, 0.01f, 0.01f, {},                                      "attack",  0.01, 8,  "attack",  7,  "Attack" },
    { "decay",  "Decay",        K::real,   0.0f,  4.0f, 0.01f, 0.25f, {},                                      "decay",   0.15, 9,  "decay",   8,  "Decay" },
    { "sust",   "Sustain",      K::real,   0.0f,  4.0f, 0.01f, 1.0f,  {},                                      "sustain", 0.0,  10, "sustain", 9,  "Sustain" },
    { "rel",    "Release",      K::real,   0.0f,  5.0f, 0.01f, 0.3f,  {},                                      "release", 0.25, 11, "release", 10, "Release" },
    { "fade",   "Fade Out",     K::real,   0.0f,  1.0f, 0.01f, 0.5f,  {},                                      "fade",    0.5,  12, "fade",    13, "Fade-out" },
    { "punch",  "Punch",        K::real,   0.0f,  1.0f, 0.01f, 0.1f,  {},                                      "punch",   0.0,  14, "punch",   14, "Punch" },
    { "dark",   "Dark",         K::real,   0.0f,  1.0f, 0.01f, 0.1f,  {},                                      "dark",    0.0,  16, "dark",    16, "Dark" },
    { "harm",   "Harmonics",    K::real,   0.0f,  1.0f, 0.01f, 0.0f,  {},                                      "harm",    0.0,  15, "harm",    15, "Harmonics" },
    { "glide",  "Glide",        K::real,   0.0f,  1.0f, 0.01f, 0.05f, {},                                      "glide",   0.0,  18, "glide",   17, "Glide" },
    { "crush",  "Crush",        K::real,   0.0f,  1.0f, 0.01f, 0.0f,  {},                                      "crush",   0.0,  17, "crush",   18, "Crush" },
    { "grit",   "Grit",         K::real,   0.0f,  1.0f, 0.01f, 0.0f,  {},                                      "grit",    0.0,  19, "grit",    19, "Grit" },
    { "slide",  "Slide",        K::real,   0.0f,  1.0f,  0.01f, 0.0f,  {},                                      "slide",   0.0,  20, nullptr,   -1, "Slide" },
    { "bend",   "Bend Range",   K::real,   0.0f,  24.0f, 1.0f,  2.0f,  {},                                      "bend",    2.0,  21, nullptr,   -1, "Bend" },
    { "vel",    "Velocity",     K::real,   0.0f,  1.0f,  0.01f, 0.0f,  {},                                      "vel",     0.0,  22, nullptr,   -1, "Velocity" },
} };
// clang-format on

juce::StringArray choicesOf (const Entry& entry)
{
    juce::StringArray items;

    for (const auto* item : entry.choices)
        if (item != nullptr)
            items.add (item);

    return items;
}

namespace
{
std::vector<const Entry*> sortedBy (int Entry::*place)
{
    std::vector<const Entry*> sorted;

    for (const auto& entry : entries)
        if (entry.*place >= 0)
            sorted.push_back (&entry);

    std::sort (sorted.begin(), sorted.end(), [place] (const Entry* a, const Entry* b)
               {
                   return a->*place < b->*place;
               });
    return sorted;
}
} // namespace

const std::vector<const Entry*>& inStateOrder()
{
    static const auto sorted = sortedBy (&Entry::statePlace);
    return sorted;
}

const std::vector<const Entry*>& inPresetOrder()
{
    static const auto sorted = sortedBy (&Entry::presetPlace);
    return sorted;
}

const Entry* find (const juce::String& id)
{
    for (const auto& entry : entries)
        if (id == entry.id)
            return &entry;

    return nullptr;
}
} // namespace ParameterTable
