#pragma once

#include <juce_core/juce_core.h>

// A sampler instrument of rendered one-shots, as an SFZ file beside them.
namespace SfzFile
{
struct Sample
{
    juce::File file;
    int rootNote = 60;
};

struct Region
{
    juce::File file;
    int rootNote = 60, lowKey = 0, highKey = 127;
};

// The sound's Velocity setting, and the velocity its one-shots were struck
// with (their level is that velocity's).
struct Velocity
{
    float amount = 0.0f; // 0 to 1
    int ofSamples = 100;
};

// One region per root note (a note rendered twice keeps its last file), the
// keyboard split half-way between neighbouring root notes so that keys 0-127
// are covered once: a key exactly half-way plays the lower sample.
std::vector<Region> regionsFor (const std::vector<Sample>& samples);

// The opcodes, for every region, that make a sampler play the notes as the
// plug-in does: each rings out to its end (one-shot), a new note cuts the one
// sounding (one voice), and velocity sets the level as the sound's Velocity
// setting does.
juce::String playingOpcodes (const Velocity& velocity);

// Writes the regions with paths relative to the SFZ file; the file is written
// beside the target and moved over it only when complete.
bool write (const juce::File& target, const juce::String& soundName, const std::vector<Sample>& samples, const Velocity& velocity);
} // namespace SfzFile
