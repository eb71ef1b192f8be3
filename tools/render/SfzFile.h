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

// One region per root note (a note rendered twice keeps its last file), the
// keyboard split half-way between neighbouring root notes so that keys 0-127
// are covered once: a key exactly half-way plays the lower sample.
std::vector<Region> regionsFor (const std::vector<Sample>& samples);

// Writes the regions with paths relative to the SFZ file; the file is written
// beside the target and moved over it only when complete.
bool write (const juce::File& target, const juce::String& soundName, const std::vector<Sample>& samples);
} // namespace SfzFile
