#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// One file the renderer wrote, with the numbers of its table row.
struct RenderedFile
{
    juce::String preset, note;
    juce::File file;
    double lengthSeconds = 0.0;
    float peakDb = -120.0f, rmsDb = -120.0f;
    juce::AudioBuffer<float> audio;
};

namespace RenderOutput
{
// A file's length and levels, from its audio.
RenderedFile measured (RenderedFile file, double sampleRate);

// The table of written files, as text for the terminal and as CSV.
juce::String table (const juce::Array<RenderedFile>& files);
bool writeManifest (const juce::File& target, const juce::Array<RenderedFile>& files);

// The rows of a manifest already in the folder whose WAV or FLAC files are still
// there and are not written again by this run, with their audio read back, so
// that a run into the same folder adds to the manifest and overview instead of
// replacing them. Nothing for a missing or foreign file.
juce::Array<RenderedFile> earlierFiles (const juce::File& manifest, const juce::Array<RenderedFile>& thisRun);

// A grid of small waveform pictures, one per file, with preset and note names.
bool writeOverview (const juce::File& target, const juce::Array<RenderedFile>& files);
} // namespace RenderOutput
