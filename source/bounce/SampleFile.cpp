#include "SampleFile.h"

#include "presets/UserPresetStore.h"

namespace
{
// The encoder's usual balance of size and speed; every level decodes to the same samples.
constexpr int flacCompressionLevel = 5;

std::unique_ptr<juce::AudioFormat> createFormat (SampleFile::Format format)
{
#if JUCE_USE_FLAC
    if (format == SampleFile::Format::flac)
        return std::make_unique<juce::FlacAudioFormat>();
#endif

    if (format == SampleFile::Format::wav)
        return std::make_unique<juce::WavAudioFormat>();

    return {};
}
} // namespace

namespace SampleFile
{
bool isAvailable (Format format)
{
    return createFormat (format) != nullptr;
}

juce::String extension (Format format)
{
    return format == Format::flac ? ".flac" : ".wav";
}

std::optional<Format> formatOf (const juce::File& file)
{
    if (file.hasFileExtension ("wav"))
        return Format::wav;

    if (file.hasFileExtension ("flac"))
        return Format::flac;

    return std::nullopt;
}

bool encode (juce::MemoryBlock& encoded, const juce::AudioBuffer<float>& audio, double sampleRate, Format format, int bitDepth, int rootNote)
{
    const auto audioFormat = createFormat (format);

    if (audioFormat == nullptr || ! audioFormat->getPossibleBitDepths().contains (bitDepth))
        return false;

    juce::StringPairArray metadata;

    if (format == Format::wav)
    {
        metadata.set ("MidiUnityNote", juce::String (rootNote));
        metadata.set ("NumSampleLoops", "0");
    }

    auto out = std::make_unique<juce::MemoryOutputStream> (encoded, false);
    const auto quality = format == Format::flac ? flacCompressionLevel : 0;
    std::unique_ptr<juce::AudioFormatWriter> writer (audioFormat->createWriterFor (
        out.get(), sampleRate, static_cast<unsigned int> (audio.getNumChannels()), bitDepth, metadata, quality));

    if (writer == nullptr)
        return false;

    out.release(); // the writer owns the stream from here and completes the file when it goes
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

bool writeEncoded (const juce::File& target, const juce::MemoryBlock& encoded)
{
    // A folder under the file's name is never replaced by the file.
    if (target.isDirectory() || encoded.isEmpty())
        return false;

    juce::TemporaryFile temporary (target);
    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk() || ! out.write (encoded.getData(), encoded.getSize()))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

// The whole file is encoded in memory first, so that a full disk or a lost
// folder is seen when the bytes are written and nothing half-done remains.
bool write (const juce::File& target, const juce::AudioBuffer<float>& audio, double sampleRate, Format format, int bitDepth, int rootNote)
{
    if (target.isDirectory())
        return false;

    juce::MemoryBlock encoded;
    return encode (encoded, audio, sampleRate, format, bitDepth, rootNote) && writeEncoded (target, encoded);
}

std::unique_ptr<juce::AudioFormatReader> createReader (const juce::File& file)
{
    const auto format = formatOf (file);
    const auto audioFormat = format ? createFormat (*format) : nullptr;
    auto stream = audioFormat != nullptr && file.existsAsFile() ? file.createInputStream() : nullptr;

    if (stream == nullptr)
        return {};

    return std::unique_ptr<juce::AudioFormatReader> (audioFormat->createReaderFor (stream.release(), true));
}

juce::String fileNamePart (const juce::String& name)
{
    if (UserPresetStore::isSafeName (name))
        return name;

    auto safe = name.trim().removeCharacters ("\t\r\n");

    for (auto c : juce::String ("/\\:<>\"|?*"))
        safe = safe.replaceCharacter (c, '_');

    safe = safe.trimCharactersAtEnd (".");
    return UserPresetStore::isSafeName (safe) ? safe : juce::String ("preset");
}
} // namespace SampleFile
