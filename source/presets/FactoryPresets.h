#pragma once

#include <array>

// A compiled-in sound: a name and nineteen values in column order. Values are
// plain parameter values, choices as whole-number indices; applying a preset
// clamps and snaps each into its parameter's range and step.
struct FactoryPreset
{
    const char* name;
    float sub, boost, gain, speed, pitchAmount, pitchSpeed, pitchCurve, saturationType;
    float attack, decay, sustain, release, fade, punch, harmonics, dark, crush, glide, grit;
};

extern const std::array<FactoryPreset, 20> factoryPresets;

// Position of the preset with exactly this name, or -1.
int findFactoryPreset (const char* name);
