/*
 * Checks the factory preset table and its measured renders. The first 20 presets keep their names
 * and order, and every name is short, trimmed and unique. There are six to nine categories, each
 * with eight presets or more. Every preset peaks under the ceiling, and each later preset stays
 * near -7 dB RMS and at least 3 dB of fingerprint distance from every other preset. Measured
 * ranges and the closest pairs are printed to standard output.
 */
#include "FactoryLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>
#include <string>

// The factory library as a producer browses it: every preset played on F1,
// the new ones at an even level, none sounding like another.
namespace
{
constexpr float outputCeiling = 0.97f;
// Rows below this index are the original presets. They are exempt from the level window, and from
// the distance check unless paired with a later row.
constexpr size_t originalPresets = 20;

// Two sounds closer than this, as the RMS difference of their fingerprints in
// dB, are too alike to be worth two places in the library.
constexpr double minimumDistanceDb = 3.0;

// A reference to the measuring function; each test calls it as library().
const auto& library = FactoryLibrary::measured;
} // namespace

TEST (FactoryLibrary, AHundredNamedPresetsInCategoriesOfEightOrMore)
{
    const char* originals[] { "Brumora 808", "Clean 808", "Hard 808", "Dark 808", "Trap 808", "Powerful 808", "Deep 808",
                              "Rap 808", "Drill 808", "BomBap 808", "Horror 808", "Bright 808", "Kovex 808", "Dirty 808",
                              "Short 808", "Old 808", "Pop 808", "Lo-Fi 808", "Rage 808", "No mercy 808" };

    ASSERT_GE (factoryPresets.size(), 100u);

    for (size_t row = 0; row < originalPresets; ++row)
        EXPECT_STREQ (factoryPresets[row].name, originals[row]) << "the original presets stay first, in their order";

    std::set<std::string> names;

    for (const auto& preset : factoryPresets)
    {
        const std::string name (preset.name);
        EXPECT_FALSE (name.empty());
        EXPECT_LE (name.size(), 20u) << name;
        // The first non-space position must be 0, so the name cannot start with a space. An empty
        // name would give npos here, but it has already failed the check above.
        EXPECT_EQ (name.find_first_not_of (" "), 0u) << name;
        EXPECT_NE (name.back(), ' ') << name;
        EXPECT_TRUE (names.insert (name).second) << name << " is used twice";
    }

    EXPECT_GE (factoryCategories.size(), 6u);
    EXPECT_LE (factoryCategories.size(), 9u);

    for (const auto* category : factoryCategories)
    {
        // Categories match by exact string, so a preset whose category is not in factoryCategories
        // is counted under none of them.
        const auto count = std::count_if (factoryPresets.begin(), factoryPresets.end(), [category] (const FactoryPreset& preset)
                                          {
                                              return std::string (preset.category) == category;
                                          });
        EXPECT_GE (count, 8) << category;
        std::cout << category << ": " << count << " presets\n";
    }
}

TEST (FactoryLibrary, NewPresetsPlayF1AtAnEvenLevelUnderTheCeiling)
{
    const auto& presets = library();
    // With no new presets the loop leaves these at their start values, and the printout reads 0 to
    // -100.
    double quietest = 0.0, loudest = -100.0;

    for (size_t row = 0; row < presets.size(); ++row)
    {
        const auto& preset = presets[row];
        SCOPED_TRACE (preset.name);
        EXPECT_LE (preset.peak, outputCeiling);

        if (row < originalPresets)
            continue;

        // The accepted window is -9 to -5 dB.
        EXPECT_NEAR (preset.rmsDb, -7.0, 2.0) << "RMS of F1 over its first second";
        quietest = std::min (quietest, preset.rmsDb);
        loudest = std::max (loudest, preset.rmsDb);
    }

    std::cout << "new presets play F1 at " << quietest << " to " << loudest << " dB RMS over the first second\n";
}

TEST (FactoryLibrary, EveryNewPresetStandsApartFromEveryOther)
{
    const auto& presets = library();

    struct Pair
    {
        double distance;
        size_t a, b;
    };

    std::vector<Pair> pairs;

    // Each unordered pair appears once, with a < b: 100 presets give 4950 pairs.
    for (size_t a = 0; a < presets.size(); ++a)
        for (size_t b = a + 1; b < presets.size(); ++b)
            pairs.push_back ({ SoundFingerprint::distanceDb (presets[a].fingerprint, presets[b].fingerprint), a, b });

    std::sort (pairs.begin(), pairs.end(), [] (const Pair& x, const Pair& y)
               {
                   return x.distance < y.distance;
               });

    for (const auto& pair : pairs)
        EXPECT_TRUE (pair.b < originalPresets || pair.distance >= minimumDistanceDb)
            << presets[pair.a].name << " / " << presets[pair.b].name << " are " << pair.distance << " dB apart";

    std::cout << "closest pairs (dB):\n";

    for (size_t i = 0; i < std::min<size_t> (5, pairs.size()); ++i)
        std::cout << "  " << pairs[i].distance << "  " << presets[pairs[i].a].name << " / " << presets[pairs[i].b].name << "\n";

    // The pairs are sorted by ascending distance, so the first pair with a new b is the closest
    // pair that involves a new preset.
    const auto closestNew = std::find_if (pairs.begin(), pairs.end(), [] (const Pair& pair)
                                          {
                                              return pair.b >= originalPresets;
                                          });

    if (closestNew != pairs.end())
        std::cout << "closest pair with a new preset: " << closestNew->distance << " dB, " << presets[closestNew->a].name << " / " << presets[closestNew->b].name << "\n";
}
