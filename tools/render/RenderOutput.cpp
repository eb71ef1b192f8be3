#include "RenderOutput.h"

#include "BinaryData.h"
#include "presets/UserPresetStore.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
bool replaceWithTemporary (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write)
{
    juce::TemporaryFile temporary (target);
    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk() || ! write (out))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

juce::String decibels (float value)
{
    return juce::String (value, 1);
}

juce::String csvField (const juce::String& text)
{
    return text.containsAnyOf (",\"\n") ? "\"" + text.replace ("\"", "\"\"") + "\"" : text;
}
} // namespace

namespace RenderOutput
{
bool writeWav (const juce::File& target, const juce::AudioBuffer<float>& audio, double sampleRate, int bitDepth, int rootNote)
{
    juce::TemporaryFile temporary (target);
    {
        auto out = std::make_unique<juce::FileOutputStream> (temporary.getFile());

        if (! out->openedOk())
            return false;

        juce::StringPairArray metadata;
        metadata.set ("MidiUnityNote", juce::String (rootNote));
        metadata.set ("NumSampleLoops", "0");

        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            out.get(), sampleRate, static_cast<unsigned int> (audio.getNumChannels()), bitDepth, metadata, 0));

        if (writer == nullptr)
            return false;

        out.release(); // the writer owns the stream from here and completes the file when it goes

        if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

juce::String table (const juce::Array<RenderedFile>& files)
{
    const juce::StringArray headings { "preset", "note", "file", "length", "peak dBFS", "RMS dBFS" };
    std::vector<juce::StringArray> rows { headings };

    for (const auto& f : files)
        rows.push_back ({ f.preset, f.note, f.file.getFileName(), juce::String (f.lengthSeconds, 2) + " s", decibels (f.peakDb), decibels (f.rmsDb) });

    std::vector<int> widths (static_cast<size_t> (headings.size()), 0);

    for (const auto& row : rows)
        for (int c = 0; c < row.size(); ++c)
            widths[static_cast<size_t> (c)] = juce::jmax (widths[static_cast<size_t> (c)], row[c].length());

    juce::String text;

    for (const auto& row : rows)
    {
        for (int c = 0; c < row.size(); ++c)
            text << row[c].paddedRight (' ', widths[static_cast<size_t> (c)] + 2);

        text = text.trimEnd() + "\n";
    }

    return text;
}

bool writeManifest (const juce::File& target, const juce::Array<RenderedFile>& files)
{
    juce::String csv ("preset,note,file,length,peak dBFS,RMS dBFS\n");

    for (const auto& f : files)
        csv << csvField (f.preset) << "," << csvField (f.note) << "," << csvField (f.file.getFileName()) << ","
            << juce::String (f.lengthSeconds, 3) << "," << decibels (f.peakDb) << "," << decibels (f.rmsDb) << "\n";

    return replaceWithTemporary (target, [&] (juce::OutputStream& out)
                                 {
                                     return out.writeText (csv, false, false, nullptr);
                                 });
}

bool writeOverview (const juce::File& target, const juce::Array<RenderedFile>& files)
{
    constexpr int columns = 4, cellWidth = 300, cellHeight = 110, gap = 10;
    const auto rows = juce::jmax (1, (files.size() + columns - 1) / columns);
    juce::Image image (juce::Image::RGB, columns * (cellWidth + gap) + gap, rows * (cellHeight + gap) + gap, true);

    const auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::Orbitron_400Regular_ttf, BinaryData::Orbitron_400Regular_ttfSize);
    const auto font = typeface != nullptr ? juce::Font (typeface).withHeight (13.0f) : juce::Font (13.0f);

    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff0c0c0c));

    for (int i = 0; i < files.size(); ++i)
    {
        const auto& f = files.getReference (i);
        const juce::Rectangle<int> cell (gap + (i % columns) * (cellWidth + gap), gap + (i / columns) * (cellHeight + gap), cellWidth, cellHeight);

        g.setColour (juce::Colour (0xff1c1c1c));
        g.fillRoundedRectangle (cell.toFloat(), 8.0f);

        g.setColour (juce::Colour (0xffcecece));
        g.setFont (font);
        g.drawText (f.preset + "  " + f.note, cell.reduced (10, 6).removeFromTop (16), juce::Justification::centredLeft, true);

        // The waveform: each pixel column spans its share of the samples.
        const auto wave = cell.reduced (10, 6).withTrimmedTop (20).toFloat();
        const auto* samples = f.audio.getReadPointer (0);
        const auto numSamples = f.audio.getNumSamples();
        g.setColour (juce::Colour (0xff00a8ff));

        for (int x = 0; x < static_cast<int> (wave.getWidth()) && numSamples > 0; ++x)
        {
            const auto from = static_cast<int> (static_cast<juce::int64> (x) * numSamples / static_cast<int> (wave.getWidth()));
            const auto to = juce::jmax (from + 1, static_cast<int> (static_cast<juce::int64> (x + 1) * numSamples / static_cast<int> (wave.getWidth())));
            const auto range = juce::FloatVectorOperations::findMinAndMax (samples + from, juce::jmin (to, numSamples) - from);
            const auto mid = wave.getCentreY();
            const auto half = wave.getHeight() * 0.5f;
            g.drawVerticalLine (static_cast<int> (wave.getX()) + x, mid - range.getEnd() * half, mid - range.getStart() * half + 1.0f);
        }
    }

    return replaceWithTemporary (target, [&] (juce::OutputStream& out)
                                 {
                                     return juce::PNGImageFormat().writeImageToStream (image, out);
                                 });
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
} // namespace RenderOutput
