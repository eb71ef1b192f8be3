/*
 * The 25 entries are fixed at start-up, and every lookup reads them without changing them.
 * choicesOf turns an entry's null-padded choices into the host's item list. sortedBy gathers the
 * entries that have a place of a given kind and sorts them by it. inStateOrder and inPresetOrder
 * each build that list once and keep it. find looks an entry up by its host id, and the pointer it
 * returns points into the array, so it stays valid for the whole run.
 */
#include "ParameterTable.h"

#include <algorithm>

namespace ParameterTable
{
using K = Kind;

// clang-format off
const std::array<Entry, 25> entries { {
    // id, name, kind, range, step, default, choices; state attribute, fallback and place; preset attribute and place;
    // caption, title and description
    { "sub",    "Sub Level",    K::real,   0.0f,  4.0f, 0.01f, 1.0f,  {},                                      "sub",     0.7,  0,  "sub",     0,  "Sub Level", "Sub level", "How loud the noisy sub tone under the 808 sits." },
    { "boost",  "Boost",        K::real,   0.0f,  4.0f, 0.01f, 0.2f,  {},                                      "boost",   4.0,  1,  "boost",   1,  "Boost", "Low boost", "Adds the band below 120 Hz back in, for weight." },
    { "gain",   "Gain",         K::real,   0.1f,  4.0f, 0.01f, 0.5f,  {},                                      "gain",    1.2,  2,  "gain",    2,  "Gain", "Gain", "Drive into the output saturator: louder and more saturated." },
    { "speed",  "Speed",        K::real,   0.1f,  2.0f, 0.01f, 0.3f,  {},                                      "speed",   1.0,  13, "speed",   11, "Speed", "Speed", "Plays the whole note faster or slower while Speed Active is on." },
    { "spdOn",  "Speed Active", K::toggle, 0.0f,  1.0f, 1.0f,  0.0f,  {},                                      "spdOn",   0.0,  5,  "spd",     12, "Speed Active", "Speed active", "Switches the Speed control on." },
    { "pamt",   "Pitch Amount", K::real,   0.0f,  1.0f, 0.01f, 0.35f, {},                                      "pamt",    0.4,  3,  "pamt",    3,  "Pitch Amt", "Pitch amount", "How far above the note the pitch starts before it drops." },
    { "pspd",   "Pitch Speed",  K::real,   0.0f,  2.0f, 0.01f, 0.2f,  {},                                      "pspd",    0.2,  4,  "pspd",    4,  "Pitch Spd", "Pitch speed", "How long the pitch takes to drop to the note, in seconds." },
    { "pcurv",  "Pitch Curve",  K::choice, 0.0f,  1.0f, 1.0f,  0.0f,  { "Linear", "Exponential" },             "pcurv",   0.0,  6,  "pcurv",   5,  "Pitch Curve", "Pitch curve", "Whether the pitch drops in a straight line or eases in exponentially." },
    { "stype",  "Saturation",   K::choice, 0.0f,  2.0f, 1.0f,  0.0f,  { "SoftClip", "HardClip", "Waveshape" }, "stype",   0.0,  7,  "stype",   6,  "Sat Type", "Saturation type", "The saturation character a preset was made with; it does not change the sound." },
    { "attack", "Attack",       K::real,   0.01f, 0.5f, 0.01f, 0.01f, {},                                      "attack",  0.01, 8,  "attack",  7,  "Attack", "Attack", "How fast the note rises to full level, in seconds." },
    { "decay",  "Decay",        K::real,   0.0f,  4.0f, 0.01f, 0.25f, {},                                      "decay",   0.15, 9,  "decay",   8,  "Decay", "Decay", "How long the note falls from full level to the sustain level, in seconds." },
    { "sust",   "Sustain",      K::real,   0.0f,  4.0f, 0.01f, 1.0f,  {},                                      "sustain", 0.0,  10, "sustain", 9,  "Sustain", "Sustain", "The level the decay falls to, where the tail begins." },
    { "rel",    "Release",      K::real,   0.0f,  5.0f, 0.01f, 0.3f,  {},                                      "release", 0.25, 11, "release", 10, "Release", "Release", "How long the tail takes to die away, in seconds." },
    { "fade",   "Fade Out",     K::real,   0.0f,  1.0f, 0.01f, 0.5f,  {},                                      "fade",    0.5,  12, "fade",    13, "Fade-out", "Fade-out", "How quickly the whole note fades away: higher is shorter." },
    { "punch",  "Punch",        K::real,   0.0f,  1.0f, 0.01f, 0.1f,  {},                                      "punch",   0.0,  14, "punch",   14, "Punch", "Punch", "A harder, brighter kick at the start of each note." },
    { "dark",   "Dark",         K::real,   0.0f,  1.0f, 0.01f, 0.1f,  {},                                      "dark",    0.0,  16, "dark",    16, "Dark", "Dark", "Tames the top with a low shelf and a ringing noise band, for a darker tone." },
    { "harm",   "Harmonics",    K::real,   0.0f,  1.0f, 0.01f, 0.0f,  {},                                      "harm",    0.0,  15, "harm",    15, "Harmonics", "Harmonics", "Blends a richer harmonic tone into the main wave." },
    { "glide",  "Glide",        K::real,   0.0f,  1.0f, 0.01f, 0.05f, {},                                      "glide",   0.0,  18, "glide",   17, "Glide", "Glide", "How long each note's pitch takes to ramp in at its start." },
    { "crush",  "Crush",        K::real,   0.0f,  1.0f, 0.01f, 0.0f,  {},                                      "crush",   0.0,  17, "crush",   18, "Crush", "Crush", "Sample-and-hold crushing with noise, for lo-fi edges." },
    { "grit",   "Grit",         K::real,   0.0f,  1.0f, 0.01f, 0.0f,  {},                                      "grit",    0.0,  19, "grit",    19, "Grit", "Grit", "Adds a driven high band for a gritty edge." },
    { "slide",  "Slide",        K::real,   0.0f,  1.0f,  0.01f, 0.0f,  {},                                      "slide",   0.0,  20, nullptr,   -1, "Slide", "Slide time", "How long a note played over a held key glides to its pitch; at 0 every note strikes." },
    { "bend",   "Bend Range",   K::real,   0.0f,  24.0f, 1.0f,  2.0f,  {},                                      "bend",    2.0,  21, nullptr,   -1, "Bend", "Bend range", "How far the pitch wheel bends, in semitones up and down." },
    { "vel",    "Velocity",     K::real,   0.0f,  1.0f,  0.01f, 0.0f,  {},                                      "vel",     0.0,  22, nullptr,   -1, "Velocity", "Velocity to level", "How much a note's velocity sets its level; at 0 every note plays at full level." },
    { "tune",   "Transpose",    K::real, -24.0f,  24.0f, 1.0f,  0.0f,  {},                                      "tune",    0.0,  23, nullptr,   -1, "Transpose", "Transpose", "Moves every note up or down in semitones, to the key of the track." },
    { "fine",   "Fine Tune",    K::real, -100.0f, 100.0f, 1.0f, 0.0f,  {},                                      "fine",    0.0,  24, nullptr,   -1, "Fine Tune", "Fine tune", "Moves every note up or down in cents, to match a kick or sample a little off." },
} };
// clang-format on

juce::StringArray choicesOf (const Entry& entry)
{
    // Real and toggle entries have all three choices null, so they get an empty array. Here
    // "pcurv" gives two items and "stype" gives three.
    juce::StringArray items;

    // Null slots are skipped rather than ending the loop, so the items come out in array order
    // whichever slots hold them.
    for (const auto* item : entry.choices)
        if (item != nullptr)
            items.add (item);

    // The item's index in this array is the plain value the choice parameter takes, so the table's
    // order of choices must match the order the voice reads them in.
    return items;
}

namespace
{
// One routine serves both orders. The caller passes a pointer to the Entry member that holds the
// place, and the routine reads that member from each entry through it.
std::vector<const Entry*> sortedBy (int Entry::*place)
{
    // The list holds pointers into the static array, not copies, so the callers compare and read
    // the very same entries that find returns.
    std::vector<const Entry*> sorted;

    // A negative place keeps an entry out of the list. The five playing settings, slide, bend,
    // vel, tune and fine, have a preset place of -1, so the preset order holds 20 entries while
    // the state order holds all 25.
    for (const auto& entry : entries)
        if (entry.*place >= 0)
            sorted.push_back (&entry);

    // std::sort is not stable, so entries with equal places could come out in either order. Within
    // each kind the places in the table are distinct (0 to 24 for the state, 0 to 19 for presets),
    // so the result is fully determined. For presets it runs sub, boost, gain, pamt, pspd and so
    // on, with speed at 11.
    std::sort (sorted.begin(), sorted.end(), [place] (const Entry* a, const Entry* b)
               {
                   return a->*place < b->*place;
               });
    return sorted;
}
} // namespace

// The place in the state order decides the order in which ProjectState writes the attributes. The
// place in the preset order does the same for a preset file.
const std::vector<const Entry*>& inStateOrder()
{
    // A function-local static is built on the first call, with allocation, and that setup is
    // thread-safe under C++11. Later calls return the same vector without doing any work.
    static const auto sorted = sortedBy (&Entry::statePlace);
    return sorted;
}

const std::vector<const Entry*>& inPresetOrder()
{
    // This is the same as the state order, but it uses presetPlace, so the playing settings are
    // left out.
    static const auto sorted = sortedBy (&Entry::presetPlace);
    return sorted;
}

// This is a linear scan of 25 entries that compares a juce::String with each id. The match must be
// exact, and an id that is not in the table gives nullptr.
const Entry* find (const juce::String& id)
{
    // The scan goes in host order, and the first match wins. Every id in the table is distinct, so
    // there is only ever one match.
    for (const auto& entry : entries)
        if (id == entry.id)
            return &entry;

    return nullptr;
}
} // namespace ParameterTable
