/*
 * Reports what the renderer wrote. measured gives a file's length and its channel-0 peak and RMS,
 * and table lays these out as aligned text. writeManifest and writeOverview write the folder's CSV
 * list and PNG sheet of waveforms. earlierFiles reads an existing manifest back, so sounds from
 * earlier runs can be listed beside this run's. Both files are written through
 * replaceWithTemporary, and csvRows reads the quoting that csvField writes.
 */
#include "RenderOutput.h"

#include "BinaryData.h"
#include "bounce/SampleFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// The stream sits in its own scope so it is closed before the temporary replaces the target. On
// any failure this returns false, and the temporary, not the target, is removed when it goes out
// of scope.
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
    // One decimal place, so -6.02 becomes -6.0.
    return juce::String (value, 1);
}

juce::String csvField (const juce::String& text)
{
    // A field is quoted only when it holds a comma, quote or line break, with inner quotes
    // doubled: My "Big" 808 becomes "My ""Big"" 808".
    return text.containsAnyOf (",\"\n") ? "\"" + text.replace ("\"", "\"\"") + "\"" : text;
}

const juce::String manifestHeading ("preset,note,file,length,peak dBFS,RMS dBFS");

// Rows of fields as csvField writes them: quoted fields may hold commas,
// doubled quotes and line breaks.
std::vector<juce::StringArray> csvRows (const juce::String& text)
{
    // Starts with one empty row, and each line break outside quotes starts a new one. Two quotes
    // inside a quoted field give one quote, and a carriage return outside quotes is dropped, so
    // CRLF text reads the same.
    std::vector<juce::StringArray> rows (1);
    juce::String field;
    bool quoted = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (quoted)
        {
            if (c == '"' && *(p + 1) == '"')
            {
                field << '"';
                ++p;
            }
            else if (c == '"')
                quoted = false;
            else
                field << juce::String::charToString (c);
        }
        else if (c == '"')
            quoted = true;
        else if (c == ',')
        {
            rows.back().add (field);
            field.clear();
        }
        else if (c == '\n')
        {
            rows.back().add (field);
            field.clear();
            rows.emplace_back();
        }
        else if (c != '\r')
            field << juce::String::charToString (c);
    }

    // Text ending in a line break leaves an empty last row, which is dropped: 'a,b\n' gives one
    // row of two fields.
    if (field.isNotEmpty() || ! rows.back().isEmpty())
        rows.back().add (field);
    else
        rows.pop_back();

    return rows;
}
} // namespace

namespace RenderOutput
{
juce::String table (const juce::Array<RenderedFile>& files)
{
    const juce::StringArray headings { "preset", "note", "file", "length", "peak dBFS", "RMS dBFS" };
    std::vector<juce::StringArray> rows { headings };

    for (const auto& f : files)
        rows.push_back ({ f.preset, f.note, f.file.getFileName(), juce::String (f.lengthSeconds, 2) + " s", decibels (f.peakDb), decibels (f.rmsDb) });

    // Each column is as wide as its longest cell, heading included, plus two spaces; trimEnd then
    // drops the row's trailing padding.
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

RenderedFile measured (RenderedFile file, double sampleRate)
{
    const auto n = file.audio.getNumSamples();
    // Only channel 0 is measured, and silence gives -120 dB rather than minus infinity. 48000
    // samples at 48000 Hz give 1.00 s.
    file.lengthSeconds = n / sampleRate;
    file.peakDb = juce::Decibels::gainToDecibels (file.audio.getMagnitude (0, 0, n), -120.0f);
    file.rmsDb = juce::Decibels::gainToDecibels (file.audio.getRMSLevel (0, 0, n), -120.0f);
    return file;
}

bool writeManifest (const juce::File& target, const juce::Array<RenderedFile>& files)
{
    // The same columns as the table, but with three decimals for length and with fields quoted
    // where needed.
    juce::String csv (manifestHeading + "\n");

    for (const auto& f : files)
        csv << csvField (f.preset) << "," << csvField (f.note) << "," << csvField (f.file.getFileName()) << ","
            << juce::String (f.lengthSeconds, 3) << "," << decibels (f.peakDb) << "," << decibels (f.rmsDb) << "\n";

    return replaceWithTemporary (target, [&] (juce::OutputStream& out)
                                 {
                                     return out.writeText (csv, false, false, nullptr);
                                 });
}

juce::Array<RenderedFile> earlierFiles (const juce::File& manifest, const juce::Array<RenderedFile>& thisRun)
{
    constexpr juce::int64 largestManifest = 4 * 1024 * 1024;

    // A manifest over 4 MiB, or one whose first row is not exactly manifestHeading, is ignored as
    // a whole.
    if (! manifest.existsAsFile() || manifest.getSize() > largestManifest)
        return {};

    const auto rows = csvRows (manifest.loadFileAsString());

    if (rows.empty() || rows.front().joinIntoString (",") != manifestHeading)
        return {};

    juce::StringArray rewritten;

    for (const auto& f : thisRun)
        rewritten.add (f.file.getFileName());

    juce::Array<RenderedFile> earlier;
    juce::StringArray listed;

    for (size_t r = 1; r < rows.size(); ++r)
    {
        const auto& row = rows[r];

        // Only plain names of WAV or FLAC files beside the manifest, each once.
        const auto name = row.size() == 6 ? row[2] : juce::String();

        // A file this run wrote is skipped so its new row replaces the old one, and a name listed
        // twice keeps only its first row.
        if (name.isEmpty() || name.containsAnyOf ("/\\") || name.startsWith (".") || rewritten.contains (name) || listed.contains (name))
            continue;

        const auto file = manifest.getSiblingFile (name);

        // Files whose extension SampleFile does not recognise are skipped.
        if (! SampleFile::formatOf (file))
            continue;

        const auto reader = SampleFile::createReader (file);

        // The length must fit in an AudioBuffer, whose sample count is an int.
        if (reader == nullptr || reader->numChannels < 1 || reader->lengthInSamples > std::numeric_limits<int>::max() || reader->sampleRate <= 0.0)
            continue;

        RenderedFile earlierFile;
        earlierFile.preset = row[0];
        earlierFile.note = row[1];
        earlierFile.file = file;
        // A one-channel buffer, so only the first channel is read, the same channel measured and
        // the overview use.
        earlierFile.audio.setSize (1, static_cast<int> (reader->lengthInSamples));

        if (! reader->read (&earlierFile.audio, 0, earlierFile.audio.getNumSamples(), 0, true, false))
            continue;

        // Length and levels are measured again from the audio, at the file's own sample rate; only
        // the preset and note come from the CSV row.
        earlier.add (measured (std::move (earlierFile), reader->sampleRate));
        listed.add (name);
    }

    return earlier;
}

bool writeOverview (const juce::File& target, const juce::Array<RenderedFile>& files)
{
    constexpr int columns = 4, cellWidth = 300, cellHeight = 110, gap = 10;
    // Four cells per row, and at least one row: 9 files give 3 rows and a 1250 x 370 image.
    const auto rows = juce::jmax (1, (files.size() + columns - 1) / columns);
    juce::Image image (juce::Image::RGB, columns * (cellWidth + gap) + gap, rows * (cellHeight + gap) + gap, true);

    const auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::Orbitron_400Regular_ttf, BinaryData::Orbitron_400Regular_ttfSize);
    // Uses the embedded Orbitron face, or the default font at the same height if that face cannot
    // be made.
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
            // Column x covers samples x*n/w up to (x+1)*n/w, and at least one sample. 48000
            // samples over the 280-pixel width give 171 or 172 per column.
            const auto from = static_cast<int> (static_cast<juce::int64> (x) * numSamples / static_cast<int> (wave.getWidth()));
            const auto to = juce::jmax (from + 1, static_cast<int> (static_cast<juce::int64> (x + 1) * numSamples / static_cast<int> (wave.getWidth())));
            const auto range = juce::FloatVectorOperations::findMinAndMax (samples + from, juce::jmin (to, numSamples) - from);
            const auto mid = wave.getCentreY();
            const auto half = wave.getHeight() * 0.5f;
            // Screen y grows downward, so the maximum sets the top of the line; the extra pixel
            // keeps a flat stretch visible.
            g.drawVerticalLine (static_cast<int> (wave.getX()) + x, mid - range.getEnd() * half, mid - range.getStart() * half + 1.0f);
        }
    }

    return replaceWithTemporary (target, [&] (juce::OutputStream& out)
                                 {
                                     return juce::PNGImageFormat().writeImageToStream (image, out);
                                 });
}

} // namespace RenderOutput
