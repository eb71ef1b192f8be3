#pragma once

#include "RenderOutput.h"

// The picture of a sweep: one column per setting, each with the setting
// written above the note's waveform and its spectrum, and with withPitch its
// pitch over time, on shared scales so the columns compare at a glance.
namespace SweepPicture
{
bool write (const juce::File& target, const juce::String& title, const juce::StringArray& labels,
            const juce::Array<RenderedFile>& files, double sampleRate, bool withPitch);
} // namespace SweepPicture
