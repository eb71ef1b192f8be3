#pragma once

#include "FactoryPresets.h"

#include <juce_core/juce_core.h>

class BrumoraAudioProcessor;

// The dice: rolls a new sound that always plays as a usable 808. A roll first
// picks one of the library's characters (its categories), then every value
// from that character's ranges, now and then from a second one's, so the
// sounds vary the way the factory bank does instead of being knob soup. The
// pitch drop always ends while the note is still well heard, and the gain is
// set for an even loudness, inside the factory bank's range. Only the sound
// is rolled; the playing settings stay.
class SoundDice
{
public:
    // Seeded from the system, for the window's button.
    SoundDice();

    // A fixed seed: the same rolls every time, for tests.
    explicit SoundDice (juce::int64 seed);

    // A new sound, as a row of the factory table: named "Rolled", its
    // category the character it was rolled from, its Speed 1.
    FactoryPreset roll();

    // Message thread: sets the sound's values on the parameters, each inside
    // a gesture so the host records it as one edit, switches Speed Active off
    // (a rolled sound plays at the note's own speed) and names the sound, all
    // as one undo step.
    static void apply (BrumoraAudioProcessor& processor, const FactoryPreset& sound);

private:
    juce::Random random;
};
