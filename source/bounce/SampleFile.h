#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// Rendered notes as the sample files samplers and DAWs read: WAV with the
// root note in its sampler chunk, or FLAC.
namespace SampleFile
{
enum class Format
{
    wav,
    flac
};

// FLAC needs the codec, which not every build has.
bool isAvailable (Format format);

// ".wav" or ".flac".
juce::String extension (Format format);

// The format a file name's extension names, if any.
std::optional<Format> formatOf (const juce::File& file);

// The bytes of a whole file of the audio, 16 or 24 bit (WAV also 32 for
// floating point); rootNote goes into a WAV file's sampler chunk. False when
// the format cannot take the depth or the encoder fails.
bool encode (juce::MemoryBlock& encoded, const juce::AudioBuffer<float>& audio, double sampleRate, Format format, int bitDepth, int rootNote);

// Writes encoded bytes into a file beside the target that is moved over it
// only when complete. False, with nothing left behind, on any failure; a
// folder under the target's name is never replaced.
bool writeEncoded (const juce::File& target, const juce::MemoryBlock& encoded);

// Encodes the audio and writes it, as the two above.
bool write (const juce::File& target, const juce::AudioBuffer<float>& audio, double sampleRate, Format format, int bitDepth, int rootNote);

// A reader for a WAV or FLAC file, or nothing.
std::unique_ptr<juce::AudioFormatReader> createReader (const juce::File& file);

// A name safe as part of a file name on every system.
juce::String fileNamePart (const juce::String& name);
} // namespace SampleFile
