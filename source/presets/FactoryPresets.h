#pragma once

#include <array>
#include <cstddef>

// A compiled-in sound: a name, its category and nineteen values in column
// order. Values are plain parameter values, choices as whole-number indices;
// applying a preset clamps and snaps each into its parameter's range and step.
struct FactoryPreset
{
    const char* name;
    const char* category;
    float sub, boost, gain, speed, pitchAmount, pitchSpeed, pitchCurve, saturationType;
    float attack, decay, sustain, release, fade, punch, harmonics, dark, crush, glide, grit;
};

// The categories in the order the browser lists them; every row names one.
inline constexpr std::array<const char*, 8> factoryCategories { "Long Trap", "Drill & Slide", "Short & Punchy", "Clean Sub",
                                                                "Distorted", "Boom-Bap & Vintage", "Lo-Fi & Crushed", "Dark & Cinematic" };

// A read-only view of the factory table, sized by the table itself so that
// adding a row needs no other edit.
struct FactoryPresetTable
{
    const FactoryPreset* rows;
    std::size_t count;

    std::size_t size() const noexcept { return count; }
    const FactoryPreset& operator[] (std::size_t row) const noexcept { return rows[row]; }
    const FactoryPreset* begin() const noexcept { return rows; }
    const FactoryPreset* end() const noexcept { return rows + count; }
};

extern const FactoryPresetTable factoryPresets;

// Position of the preset with exactly this name, or -1.
int findFactoryPreset (const char* name);

// Position of the category with exactly this name in factoryCategories, or -1.
int findFactoryCategory (const char* name);
