#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// The pitch of a rendered sound over time, measured from the sound itself the
// way a tuner hears it, so a picture shows the drop, glide or bend a listener
// hears rather than what the controls were set to.
namespace PitchTrack
{
struct Point
{
    double seconds = 0.0; // the middle of the stretch of sound measured
    float hz = 0.0f;      // 0 where no clear pitch was heard (silence, noise)
};

// A point every 5 ms over channel 0, for pitches from 20 Hz to 1 kHz.
std::vector<Point> measure (const juce::AudioBuffer<float>& audio, double sampleRate);

// The track as lines to draw: runs of points where the pitch moves by less
// than a semitone from point to point, at least 20 ms long. A new note, a
// jump of the wheel or the few points blurred by a note's start break a
// line instead of drawing a spike.
std::vector<std::vector<Point>> lines (const std::vector<Point>& track);

// Whether a control moves the pitch, so its sweep picture shows the pitch too.
bool isPitchControl (const juce::String& parameterId);
} // namespace PitchTrack
