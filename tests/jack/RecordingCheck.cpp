// brumora-recording-check: measures a recording of the Standalone's outputs
// beside the renderer's file of the same note, as a tuner and a level meter
// would, for scripts/test-jack.sh.
//
//   brumora-recording-check RECORDING.wav REFERENCE.wav
//
// Both are measured over the same stretch after a note starts: the pitch
// (median of the tracked pitch), the level (RMS) of each channel and the peak.
// Prints the figures; exits 1 when the pitch is off by more than a few cents,
// the level by more than 1 dB, or a channel is silent, 2 for unreadable files.

#include "PitchTrack.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace
{
constexpr double onsetLevel = 0.01; // -40 dBFS: the note has started
constexpr double fromSeconds = 0.3; // after the pitch drop of the note's start
constexpr double toSeconds = 0.8;   // before the test button plays it again, 1 s on
constexpr double allowedCents = 5.0;
constexpr double allowedDecibels = 1.0;

struct Sound
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
};

bool read (const juce::File& file, Sound& sound)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr || reader->lengthInSamples <= 0)
        return false;

    sound.sampleRate = reader->sampleRate;
    sound.audio.setSize (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    return reader->read (&sound.audio, 0, sound.audio.getNumSamples(), 0, true, true);
}

double decibels (double gain)
{
    return 20.0 * std::log10 (std::max (gain, 1.0e-10));
}

struct Measure
{
    bool heard = false;
    double seconds = 0.0; // where the note starts
    double hz = 0.0;
    double rmsDb[2] = { -200.0, -200.0 };
    double peakDb = -200.0;
};

// Where a note starts: the first 5 ms stretch above -40 dBFS that is 10 dB
// louder than the stretch 25 ms before it, with enough sound after it. The
// renderer's file starts with its note; in a recording, begun at any moment,
// the 25 ms before must have been heard. The test button strikes the note
// again every second without a fade, so a recording begun mid-note finds
// the next strike.
int findNoteStart (const juce::AudioBuffer<float>& audio, double sampleRate, int needed, bool startsWithNote)
{
    const auto frame = std::max (1, static_cast<int> (0.005 * sampleRate));
    std::vector<double> levels;

    for (int start = 0; start + frame <= audio.getNumSamples(); start += frame)
        levels.push_back (decibels (audio.getRMSLevel (0, start, frame)));

    for (size_t i = startsWithNote ? 0 : 5; i < levels.size(); ++i)
    {
        const auto before = i >= 5 ? levels[i - 5] : -200.0;
        const auto start = static_cast<int> (i) * frame;

        if (levels[i] > decibels (onsetLevel) && levels[i] > before + 10.0 && start + needed <= audio.getNumSamples())
            return start;
    }

    return -1;
}

Measure measure (const Sound& sound, bool startsWithNote)
{
    Measure result;
    const auto& audio = sound.audio;
    const auto onset = findNoteStart (audio, sound.sampleRate, static_cast<int> (toSeconds * sound.sampleRate), startsWithNote);

    if (onset < 0)
        return result;

    const auto from = onset + static_cast<int> (fromSeconds * sound.sampleRate);
    const auto to = onset + static_cast<int> (toSeconds * sound.sampleRate);

    result.heard = true;
    result.seconds = onset / sound.sampleRate;

    juce::AudioBuffer<float> stretch (1, to - from);
    stretch.copyFrom (0, 0, audio, 0, from, to - from);

    std::vector<double> pitches;

    for (const auto& point : PitchTrack::measure (stretch, sound.sampleRate))
        if (point.hz > 0.0f)
            pitches.push_back (point.hz);

    if (! pitches.empty())
    {
        std::nth_element (pitches.begin(), pitches.begin() + static_cast<std::ptrdiff_t> (pitches.size() / 2), pitches.end());
        result.hz = pitches[pitches.size() / 2];
    }

    for (int channel = 0; channel < std::min (2, audio.getNumChannels()); ++channel)
        result.rmsDb[channel] = decibels (audio.getRMSLevel (channel, from, to - from));

    result.peakDb = decibels (audio.getMagnitude (0, onset, to - onset));
    return result;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "usage: brumora-recording-check RECORDING.wav REFERENCE.wav" << std::endl;
        return 2;
    }

    Sound recording, reference;

    if (! read (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]), recording)
        || ! read (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]), reference))
    {
        std::cerr << "brumora-recording-check: cannot read " << argv[1] << " or " << argv[2] << std::endl;
        return 2;
    }

    const auto heard = measure (recording, false);
    const auto rendered = measure (reference, true);

    if (! heard.heard || ! rendered.heard)
    {
        std::cout << (heard.heard ? "the reference" : "the recording") << " holds no note lasting " << toSeconds << " s" << std::endl;
        return 1;
    }

    const auto cents = heard.hz > 0.0 && rendered.hz > 0.0 ? 1200.0 * std::log2 (heard.hz / rendered.hz) : 1.0e6;
    const auto levelDifference = heard.rmsDb[0] - rendered.rmsDb[0];
    const auto channelDifference = heard.rmsDb[1] - heard.rmsDb[0];

    std::cout << juce::String::formatted ("recorded: note at %.3f s, pitch %.2f Hz, level %.2f / %.2f dBFS RMS (left / right), peak %.2f dBFS\n",
                                          heard.seconds, heard.hz, heard.rmsDb[0], heard.rmsDb[1], heard.peakDb)
              << juce::String::formatted ("rendered: pitch %.2f Hz, level %.2f dBFS RMS, peak %.2f dBFS\n", rendered.hz, rendered.rmsDb[0], rendered.peakDb)
              << juce::String::formatted ("pitch off by %.2f cents, level by %.2f dB; right channel %.2f dB from left\n", cents, levelDifference, channelDifference);

    const auto good = std::abs (cents) <= allowedCents && std::abs (levelDifference) <= allowedDecibels && std::abs (channelDifference) <= allowedDecibels;
    return good ? 0 : 1;
}
