/*
 * Draws a sweep's comparison picture as a PNG: one column per rendered file, each with its label,
 * its waveform, its averaged spectrum and, with withPitch, its pitch over time. The time axis is
 * shared by scaling every column to the longest file, so shorter notes end early. The pitch axis
 * is shared by measuring every file before drawing and taking one range over all of them. The
 * spectrum uses a fixed 20 Hz to 16 kHz log axis and a fixed 0 to -100 dB scale. The image is
 * drawn fully in memory, then encoded, then written over the target.
 */
#include "SweepPicture.h"

#include "BinaryData.h"
#include "PitchTrack.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// 8192-point frames; at 48 kHz each bin is 48000 / 8192, about 5.86 Hz wide.
constexpr int fftOrder = 13, fftSize = 1 << fftOrder;
// The spectrum's top is 0 dB and its bottom is floorDb; gainToDecibels clamps anything quieter to
// floorDb.
constexpr float lowestHz = 20.0f, highestHz = 16000.0f, floorDb = -100.0f;

const juce::Colour background (0xff0c0c0c), panel (0xff1c1c1c), grid (0xff2e2e2e), text (0xffcecece), dim (0xff8a8a8a),
    wave (0xff00a8ff);

// The note's average spectrum (Hann frames, half overlapping), in dB where a
// full-scale sine reads 0 dB; one value per FFT bin up to half the rate.
std::vector<float> spectrumOf (const juce::AudioBuffer<float>& audio)
{
    // frame holds 2 * fftSize floats because JUCE's frequency-only transform works in place on a
    // buffer twice the FFT size.
    juce::dsp::FFT fft (fftOrder);
    std::vector<float> window (fftSize), frame (2 * fftSize), power (fftSize / 2 + 1, 0.0f);
    juce::dsp::WindowingFunction<float>::fillWindowingTables (window.data(), fftSize, juce::dsp::WindowingFunction<float>::hann, false);
    // Dividing by the window's sum, times 2 for the one-sided spectrum, makes a full-scale sine's
    // peak bin come out near 1, that is 0 dB.
    const auto windowSum = std::accumulate (window.begin(), window.end(), 0.0f);

    const auto* samples = audio.getReadPointer (0);
    const auto n = audio.getNumSamples();
    int frames = 0;

    // start == 0 forces one frame even for audio shorter than half a frame. For n = 20000 the
    // frames start at 0, 4096, 8192 and 12288, since 16384 + 4096 is not below 20000.
    for (int start = 0; start == 0 || start + fftSize / 2 < n; start += fftSize / 2, ++frames)
    {
        std::fill (frame.begin(), frame.end(), 0.0f);

        // A frame running past the end keeps the zeros from the fill above, so a short note is
        // zero-padded.
        for (int i = 0; i < fftSize && start + i < n; ++i)
            frame[static_cast<size_t> (i)] = samples[start + i] * window[static_cast<size_t> (i)];

        fft.performFrequencyOnlyForwardTransform (frame.data(), true);

        for (size_t bin = 0; bin < power.size(); ++bin)
        {
            // Powers are summed over frames; the loop below turns the sum into the root of the
            // mean power, then into dB.
            const auto magnitude = 2.0f * frame[bin] / windowSum;
            power[bin] += magnitude * magnitude;
        }
    }

    for (auto& p : power)
        p = juce::Decibels::gainToDecibels (std::sqrt (p / static_cast<float> (juce::jmax (1, frames))), floorDb);

    return power;
}

float xOfFrequency (float hz, juce::Rectangle<float> area)
{
    // Log spacing: 20 Hz sits at the left edge, 16 kHz at the right, and their geometric mean,
    // about 566 Hz, in the middle.
    return area.getX() + area.getWidth() * std::log (hz / lowestHz) / std::log (highestHz / lowestHz);
}

void drawWaveform (juce::Graphics& g, const juce::AudioBuffer<float>& audio, int longest, double sampleRate, juce::Rectangle<float> area, const juce::Font& font)
{
    g.setColour (grid);
    g.drawHorizontalLine (juce::roundToInt (area.getCentreY()), area.getX(), area.getRight());
    g.setFont (font.withHeight (10.0f));

    // A tick per second of the longest note.
    for (int second = 0; second * sampleRate <= longest; ++second)
    {
        // longest is in samples, so second * sampleRate / longest is that second's fraction of the
        // plot width.
        const auto x = area.getX() + area.getWidth() * static_cast<float> (second * sampleRate / longest);
        g.setColour (grid);
        g.drawVerticalLine (juce::roundToInt (x), area.getY(), area.getBottom());
        g.setColour (dim);
        g.drawText (juce::String (second) + " s", juce::Rectangle<float> (x + 2.0f, area.getBottom() - 12.0f, 30.0f, 12.0f), juce::Justification::centredLeft, false);
    }

    // Each pixel column spans its share of the longest note's samples.
    const auto* samples = audio.getReadPointer (0);
    const auto n = audio.getNumSamples();
    const auto width = static_cast<int> (area.getWidth());
    g.setColour (wave);

    for (int x = 0; x < width; ++x)
    {
        // Column x covers samples from x * longest / width up to the next column's start. The
        // 64-bit product avoids overflow on long notes.
        const auto from = static_cast<int> (static_cast<juce::int64> (x) * longest / width);
        // At least one sample per column when the note has fewer samples than pixels, and never
        // past this file's end.
        const auto to = juce::jmin (n, juce::jmax (from + 1, static_cast<int> (static_cast<juce::int64> (x + 1) * longest / width)));

        // This file is shorter than the longest; the rest of its plot stays empty.
        if (from >= n)
            break;

        const auto range = juce::FloatVectorOperations::findMinAndMax (samples + from, to - from);
        const auto mid = area.getCentreY();
        const auto half = area.getHeight() * 0.5f;
        // Maximum upward, minimum downward, each clamped to full scale so clipped audio stays
        // inside the plot. The +1 keeps a silent column one pixel tall.
        g.drawVerticalLine (static_cast<int> (area.getX()) + x, mid - juce::jlimit (-1.0f, 1.0f, range.getEnd()) * half,
                            mid - juce::jlimit (-1.0f, 1.0f, range.getStart()) * half + 1.0f);
    }
}

void drawSpectrum (juce::Graphics& g, const std::vector<float>& decibels, double sampleRate, juce::Rectangle<float> area, const juce::Font& font)
{
    g.setFont (font.withHeight (10.0f));

    for (const auto hz : { 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f })
    {
        const auto x = xOfFrequency (hz, area);
        g.setColour (grid);
        g.drawVerticalLine (juce::roundToInt (x), area.getY(), area.getBottom());
        g.setColour (dim);
        g.drawText (hz >= 1000.0f ? juce::String (juce::roundToInt (hz / 1000.0f)) + "k" : juce::String (juce::roundToInt (hz)),
                    juce::Rectangle<float> (x + 2.0f, area.getBottom() - 12.0f, 30.0f, 12.0f), juce::Justification::centredLeft, false);
    }

    for (const auto db : { -20.0f, -40.0f, -60.0f, -80.0f })
    {
        // Linear in dB, so -20 dB lies a fifth of the way down and floorDb at the bottom.
        const auto y = area.getY() + area.getHeight() * db / floorDb;
        g.setColour (grid);
        g.drawHorizontalLine (juce::roundToInt (y), area.getX(), area.getRight());
        g.setColour (dim);
        g.drawText (juce::String (juce::roundToInt (db)) + " dB", juce::Rectangle<float> (area.getRight() - 42.0f, y - 12.0f, 40.0f, 12.0f), juce::Justification::centredRight, false);
    }

    // The loudest bin under each pixel column, as a filled outline.
    juce::Path outline;
    outline.startNewSubPath (area.getBottomLeft());
    const auto binHz = static_cast<float> (sampleRate) / fftSize;

    for (int x = 0; x <= static_cast<int> (area.getWidth()); ++x)
    {
        const auto ratio = std::log (highestHz / lowestHz) / area.getWidth();
        // Bin index of this column's lowest frequency. At 48 kHz, column 0 maps 20 Hz to bin 3,
        // since 20 / 5.86 is about 3.4.
        const auto fromBin = juce::jlimit<size_t> (0, decibels.size() - 1, static_cast<size_t> (lowestHz * std::exp (ratio * static_cast<float> (x)) / binHz));
        // Up to the next column's frequency, but at least one bin, so at low frequencies several
        // columns reuse the same wide bin.
        const auto toBin = juce::jlimit<size_t> (fromBin + 1, decibels.size(), static_cast<size_t> (lowestHz * std::exp (ratio * static_cast<float> (x + 1)) / binHz) + 1);
        const auto loudest = *std::max_element (decibels.begin() + static_cast<std::ptrdiff_t> (fromBin), decibels.begin() + static_cast<std::ptrdiff_t> (toBin));
        // dB over floorDb is 0 for 0 dB and 1 for the floor, so louder bins sit higher.
        outline.lineTo (area.getX() + static_cast<float> (x), area.getY() + area.getHeight() * juce::jlimit (0.0f, 1.0f, loudest / floorDb));
    }

    outline.lineTo (area.getBottomRight());
    outline.closeSubPath();
    g.setColour (wave.withAlpha (0.35f));
    g.fillPath (outline);
    g.setColour (wave);
    g.strokePath (outline, juce::PathStrokeType (1.2f));
}

using PitchLines = std::vector<std::vector<PitchTrack::Point>>;

// The pitch axis every column shares: the pitches heard, with room above and
// below, and at least an octave high so a steady note is a steady line.
juce::Range<float> pitchRange (const std::vector<PitchLines>& columns)
{
    auto lowest = std::numeric_limits<float>::max(), highest = 0.0f;

    for (const auto& lines : columns)
        for (const auto& line : lines)
            for (const auto& point : line)
            {
                lowest = juce::jmin (lowest, point.hz);
                highest = juce::jmax (highest, point.hz);
            }

    // No pitch measured (or withPitch off): a fixed range so the pitch plot still has an axis.
    if (highest <= 0.0f)
        return { 20.0f, 200.0f };

    const auto middle = std::sqrt (lowest * highest);
    // Half the span is the heard range's half ratio, at least half an octave, widened by a minor
    // third on each side. For a steady 100 Hz: middle 100, halfSpan 1.414 × 1.189 ≈ 1.68, range
    // about 59.5 to 168 Hz.
    const auto halfSpan = juce::jmax (std::sqrt (highest / lowest), std::sqrt (2.0f)) * std::pow (2.0f, 3.0f / 12.0f);
    return { middle / halfSpan, middle * halfSpan };
}

float yOfPitch (float hz, juce::Range<float> range, juce::Rectangle<float> area)
{
    return area.getBottom() - area.getHeight() * std::log (hz / range.getStart()) / std::log (range.getEnd() / range.getStart());
}

// Pitch marks at round numbers: the finer steps while they stay few.
std::vector<float> pitchMarks (juce::Range<float> range)
{
    // Tries the step sets from finest to coarsest over decades from 1 Hz, keeping the first set
    // that gives six marks or fewer. For 59.5 to 168 Hz the finest set gives 60, 80, 100 and 150.
    // If even single steps give more than six, there are no marks.
    for (const auto& steps : { std::vector<float> { 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 8.0f }, std::vector<float> { 1.0f, 2.0f, 5.0f }, std::vector<float> { 1.0f } })
    {
        std::vector<float> marks;

        for (auto decade = 1.0f; decade < range.getEnd(); decade *= 10.0f)
            for (const auto step : steps)
                if (range.contains (step * decade))
                    marks.push_back (step * decade);

        if (marks.size() <= 6)
            return marks;
    }

    return {};
}

void drawPitch (juce::Graphics& g, const PitchLines& lines, juce::Range<float> range, int longest, double sampleRate,
                juce::Rectangle<float> area, const juce::Font& font)
{
    g.setFont (font.withHeight (10.0f));
    g.setColour (dim);
    g.drawText ("Pitch", juce::Rectangle<float> (area.getX() + 2.0f, area.getY(), 60.0f, 12.0f), juce::Justification::centredLeft, false);

    for (int second = 0; second * sampleRate <= longest; ++second)
    {
        g.setColour (grid);
        g.drawVerticalLine (juce::roundToInt (area.getX() + area.getWidth() * static_cast<float> (second * sampleRate / longest)), area.getY(), area.getBottom());
    }

    for (const auto hz : pitchMarks (range))
    {
        const auto y = yOfPitch (hz, range, area);

        // Marks too near the top would have their label above the plot.
        if (y < area.getY() + 12.0f)
            continue; // no room for its label

        g.setColour (grid);
        g.drawHorizontalLine (juce::roundToInt (y), area.getX(), area.getRight());
        g.setColour (dim);
        g.drawText (juce::String (hz, hz < 10.0f ? 1 : 0) + " Hz", juce::Rectangle<float> (area.getRight() - 62.0f, y - 12.0f, 60.0f, 12.0f), juce::Justification::centredRight, false);
    }

    juce::Path path;

    // Each line starts its own subpath, so the gaps between tracked lines stay gaps.
    for (const auto& line : lines)
    {
        for (size_t i = 0; i < line.size(); ++i)
        {
            const juce::Point<float> at (area.getX() + area.getWidth() * static_cast<float> (line[i].seconds * sampleRate / longest),
                                         juce::jlimit (area.getY(), area.getBottom(), yOfPitch (line[i].hz, range, area)));

            if (i == 0)
                path.startNewSubPath (at);
            else
                path.lineTo (at);
        }
    }

    g.setColour (wave);
    g.strokePath (path, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

namespace SweepPicture
{
bool write (const juce::File& target, const juce::String& title, const juce::StringArray& labels,
            const juce::Array<RenderedFile>& files, double sampleRate, bool withPitch)
{
    constexpr int columnWidth = 340, gap = 10, titleHeight = 30, labelHeight = 22, plotHeight = 130;
    const auto columns = files.size();
    const auto rows = withPitch ? 3 : 2;
    // Width is one column plus gap each, plus the left gap. Height is title, label, the plots and
    // one gap more than the plot rows. With 3 columns and pitch: 1060 by 492 pixels.
    juce::Image image (juce::Image::RGB, columns * (columnWidth + gap) + gap, titleHeight + labelHeight + rows * plotHeight + (rows + 2) * gap, true);

    std::vector<PitchLines> pitchLines;

    // Every file's pitch is measured before any drawing, because pitchRange needs all columns to
    // set the one shared axis.
    if (withPitch)
        for (const auto& f : files)
            pitchLines.push_back (PitchTrack::lines (PitchTrack::measure (f.audio, sampleRate)));

    const auto pitches = pitchRange (pitchLines);

    const auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::Orbitron_400Regular_ttf, BinaryData::Orbitron_400Regular_ttfSize);
    // If the embedded typeface cannot be made, the default font is used at the same height.
    const auto font = typeface != nullptr ? juce::Font (typeface).withHeight (13.0f) : juce::Font (13.0f);

    juce::Graphics g (image);
    g.fillAll (background);
    g.setColour (text);
    g.setFont (font.withHeight (15.0f));
    g.drawText (title, juce::Rectangle<int> (gap, gap, image.getWidth() - 2 * gap, titleHeight - gap), juce::Justification::centredLeft, true);

    // Starting at 1 keeps every division by longest away from zero when all files are empty.
    int longest = 1;

    for (const auto& f : files)
        longest = juce::jmax (longest, f.audio.getNumSamples());

    for (int i = 0; i < columns; ++i)
    {
        auto column = juce::Rectangle<int> (gap + i * (columnWidth + gap), titleHeight, columnWidth, image.getHeight() - titleHeight - gap);
        g.setColour (panel);
        g.fillRoundedRectangle (column.toFloat(), 8.0f);
        column.reduce (8, 6);

        g.setColour (text);
        g.setFont (font);
        // A StringArray index past its end yields an empty string, so missing labels just leave
        // the line blank.
        g.drawText (labels[i], column.removeFromTop (labelHeight), juce::Justification::centredLeft, true);

        drawWaveform (g, files.getReference (i).audio, longest, sampleRate, column.removeFromTop (plotHeight).toFloat(), font);
        column.removeFromTop (gap);
        // Each column's spectrum is computed on its own; the fixed dB and frequency scales make
        // the columns comparable.
        drawSpectrum (g, spectrumOf (files.getReference (i).audio), sampleRate, column.removeFromTop (plotHeight).toFloat(), font);

        if (withPitch)
        {
            column.removeFromTop (gap);
            drawPitch (g, pitchLines[static_cast<size_t> (i)], pitches, longest, sampleRate, column.removeFromTop (plotHeight).toFloat(), font);
        }
    }

    juce::MemoryOutputStream png;

    // The PNG is built in memory first, so a failed encoding leaves any existing target file
    // untouched.
    if (! juce::PNGImageFormat().writeImageToStream (image, png))
        return false;

    return target.replaceWithData (png.getData(), png.getDataSize());
}
} // namespace SweepPicture
