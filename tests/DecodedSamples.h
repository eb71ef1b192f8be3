#pragma once

#include "bounce/SampleFile.h"

#include <vector>

// A written sample file's integer samples and bit depth, as a player decodes
// them; empty when the file does not read.
inline std::vector<int> decodedSamples (const juce::File& file, int& bits)
{
    std::vector<int> values;
    const auto reader = SampleFile::createReader (file);

    if (reader == nullptr)
        return values;

    bits = static_cast<int> (reader->bitsPerSample);
    values.resize (static_cast<size_t> (reader->lengthInSamples));
    int* channels[] = { values.data() };
    reader->read (channels, 1, 0, static_cast<int> (values.size()), false);
    return values;
}
