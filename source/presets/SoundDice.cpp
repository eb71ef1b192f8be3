#include "SoundDice.h"

#include "PresetParameters.h"
#include "processor/BrumoraAudioProcessor.h"
#include "processor/ParameterTable.h"

#include <array>
#include <cmath>

namespace
{
struct Span
{
    float low, high;
};

// What one character of 808 may be, read off the factory bank's category of
// the same name. A range that starts below zero gives that share of rolls the
// value 0, the effect switched off, as many factory presets have it.
// "loudnessDb" is the RMS level of a note's first second that the gain is set
// for: short notes aim lower, as the factory's do. "drop" is how long the
// pitch takes to come down to within a few cents of the note, whatever the
// curve; "exponential" is the chance of the exponential curve.
struct Character
{
    const char* category;
    Span loudnessDb, sub, boost, pitchAmount, drop;
    float exponential;
    Span attack, decay, sustain, release, fade, punch, harmonics, dark, crush, glide, grit;
};

// clang-format off
const std::array<Character, 8> characters { {
    // category             loudness (dB)      sub             boost           pamt             drop              exp   attack            decay             sustain         release          fade              punch             harm              dark             crush            glide             grit
    { "Long Trap",          { -8.0f, -6.0f },  { 1.0f, 2.0f }, { 0.3f, 1.2f }, { 0.25f, 1.0f }, { 0.3f, 2.0f },   0.7f, { 0.01f, 0.02f }, { 0.25f, 0.6f },  { 0.6f, 1.0f }, { 0.8f, 5.0f },  { 0.0f, 0.3f },   { 0.1f, 0.6f },   { -0.5f, 1.0f },  { -0.2f, 0.2f }, { -0.1f, 0.1f }, { 0.02f, 0.1f }, { -0.5f, 0.5f } },
    { "Drill & Slide",      { -8.0f, -6.0f },  { 0.3f, 1.5f }, { 0.4f, 0.8f }, { 0.3f, 0.9f },  { 0.2f, 1.2f },   0.8f, { 0.01f, 0.01f }, { 0.15f, 0.5f },  { 0.6f, 1.0f }, { 0.4f, 2.0f },  { 0.3f, 0.7f },   { 0.2f, 0.7f },   { 0.4f, 1.0f },   { -0.3f, 0.5f }, { -0.2f, 0.2f }, { 0.1f, 0.5f },  { -0.4f, 0.4f } },
    { "Short & Punchy",     { -11.0f, -7.0f }, { 0.8f, 2.5f }, { 0.6f, 1.4f }, { 0.3f, 1.0f },  { 0.04f, 0.25f }, 0.6f, { 0.01f, 0.01f }, { 0.05f, 0.3f },  { 0.1f, 0.6f }, { 0.05f, 0.3f }, { 0.45f, 0.75f }, { 0.6f, 1.0f },   { -0.2f, 0.7f },  { -0.2f, 0.4f }, { -0.2f, 0.2f }, { 0.0f, 0.05f }, { -0.3f, 0.3f } },
    { "Clean Sub",          { -8.0f, -6.0f },  { 1.0f, 2.5f }, { 0.2f, 1.0f }, { 0.1f, 0.5f },  { 0.15f, 0.9f },  0.7f, { 0.01f, 0.25f }, { 0.25f, 0.5f },  { 0.7f, 1.0f }, { 0.5f, 5.0f },  { 0.1f, 0.5f },   { -0.4f, 0.3f },  { -0.5f, 0.35f }, { 0.0f, 0.0f },  { 0.0f, 0.0f },  { 0.02f, 0.1f }, { 0.0f, 0.0f } },
    { "Distorted",          { -8.0f, -6.0f },  { 0.6f, 2.0f }, { 0.3f, 2.0f }, { 0.3f, 1.0f },  { 0.1f, 1.0f },   0.8f, { 0.01f, 0.01f }, { 0.07f, 0.4f },  { 0.1f, 0.9f }, { 0.05f, 1.5f }, { 0.3f, 0.7f },   { 0.4f, 1.0f },   { 0.4f, 1.0f },   { -0.2f, 0.4f }, { -0.3f, 0.3f }, { 0.02f, 0.1f }, { 0.5f, 1.0f } },
    { "Boom-Bap & Vintage", { -8.0f, -6.0f },  { 0.8f, 2.0f }, { 0.8f, 2.2f }, { 0.2f, 0.6f },  { 0.12f, 0.4f },  0.2f, { 0.01f, 0.02f }, { 0.15f, 0.35f }, { 0.3f, 0.8f }, { 0.15f, 0.6f }, { 0.4f, 0.65f },  { 0.1f, 0.5f },   { 0.2f, 0.7f },   { -0.2f, 0.4f }, { -0.2f, 0.25f }, { 0.02f, 0.25f }, { 0.0f, 0.0f } },
    { "Lo-Fi & Crushed",    { -8.0f, -6.0f },  { 0.6f, 2.0f }, { 0.4f, 1.0f }, { 0.25f, 0.8f }, { 0.15f, 0.9f },  0.3f, { 0.01f, 0.01f }, { 0.15f, 1.0f },  { 0.5f, 1.2f }, { 0.2f, 2.5f },  { 0.2f, 0.6f },   { -0.3f, 0.7f },  { 0.1f, 0.8f },   { -0.3f, 0.9f }, { 0.45f, 0.8f }, { 0.0f, 0.1f },  { -0.4f, 0.8f } },
    { "Dark & Cinematic",   { -8.0f, -6.0f },  { 1.2f, 3.0f }, { 0.4f, 2.0f }, { 0.3f, 1.0f },  { 0.5f, 2.5f },   0.6f, { 0.01f, 0.5f },  { 0.4f, 2.0f },   { 0.7f, 1.5f }, { 2.0f, 5.0f },  { 0.05f, 0.25f }, { -0.3f, 1.0f },  { -0.3f, 0.6f },  { 0.6f, 1.0f },  { -0.3f, 0.3f }, { 0.0f, 0.4f },  { -0.4f, 0.3f } },
} };
// clang-format on

// The drop is over when the pitch is within 10 cents of the note.
constexpr float dropEndsWithin = 0.00579f;

// The drop must end before the note has fallen 20 dB, so the pitch it
// settles on is heard.
constexpr float heardLevel = 0.1f;
constexpr float dropShareOfHeard = 0.75f;

// The gains a roll may get: past 2 the output stage turns every sound into
// the same square wave.
constexpr float minimumGain = 0.1f, maximumGain = 2.0f;

// Values that cannot reach this level over the note's first second, even at
// the highest gain, make too short a note and are rolled again.
constexpr float quietestDb = -12.0f;

float pick (juce::Random& random, Span span)
{
    return span.low + (span.high - span.low) * random.nextFloat();
}

// Values the parameters hold: whole hundredths, as their step.
float hundredths (float value)
{
    return std::round (value * 100.0f) / 100.0f;
}

// The amplitude envelope times the note's fade, as the engine shapes them.
float shapeAt (const FactoryPreset& sound, float t)
{
    const auto attack = juce::jmax (sound.attack, 0.01f);
    const auto decay = juce::jmax (sound.decay, 0.003f);
    const auto release = juce::jmax (sound.release, 0.01f);
    float envelope;

    if (t < attack)
        envelope = t / attack;
    else if (t < attack + decay)
        envelope = 1.0f + (sound.sustain - 1.0f) * (t - attack) / decay;
    else
        envelope = sound.sustain * std::exp (-(t - attack - decay) / release);

    const auto fadeTime = (1.0f - sound.fade) * 1.95f + 0.051f;
    return envelope * std::exp (-t / fadeTime);
}

// How long the note stays within 20 dB of its loudest, up to 3 s.
float heardFor (const FactoryPreset& sound)
{
    constexpr float step = 0.005f;
    float loudest = 0.0f;

    for (float t = 0.0f; t < 3.0f; t += step)
    {
        const auto level = shapeAt (sound, t);
        loudest = juce::jmax (loudest, level);

        if (loudest > 0.0f && level < heardLevel * loudest && t > sound.attack)
            return t;
    }

    return 3.0f;
}

// Pitch Speed for a drop that is over after the given time.
float pitchSpeedFor (float drop, float amount, bool exponential)
{
    if (! exponential || amount <= dropEndsWithin * 2.0f)
        return drop;

    return drop / std::log (amount / dropEndsWithin);
}

// Mean square of tanh (u sin θ) over a cycle.
float saturatedSineMeanSquare (float u)
{
    constexpr int points = 16;
    float sum = 0.0f;

    for (int i = 0; i < points; ++i)
    {
        const auto y = std::tanh (u * std::sin ((static_cast<float> (i) + 0.5f) * juce::MathConstants<float>::twoPi / points));
        sum += y * y;
    }

    return sum / points;
}

float loudnessDbAtGain (const FactoryPreset& sound, float gain)
{
    // The wave's peak before the output stage: the main tone (a harmonic
    // blend lowers it), the sub under it and the low boost that adds the
    // fundamental back; punch, grit, crush and dark each take some away.
    // Fitted to the factory bank, it comes within about half a decibel.
    const auto peak = (1.13f * (1.0f - 0.33f * sound.harmonics) + 0.9f * sound.sub) * (1.0f + 0.87f * sound.boost * sound.boost);
    const auto lost = (1.0f - 0.48f * sound.grit) * (1.0f - 0.37f * sound.crush * sound.crush) * (1.0f - 0.17f * sound.dark);
    const auto ceiling = std::tanh (1.1f);
    constexpr int points = 100;
    float sum = 0.0f;

    for (int i = 0; i < points; ++i)
    {
        const auto t = (static_cast<float> (i) + 0.5f) / points;
        auto a = peak * shapeAt (sound, t);
        a += sound.punch * (std::tanh (2.2f * a) - a);
        a *= lost;
        sum += saturatedSineMeanSquare (1.1f * gain * a) / (ceiling * ceiling);
    }

    return 10.0f * std::log10 (sum / points + 1.0e-12f);
}

// The gain that brings the sound to a loudness, found by halving the range.
float gainFor (const FactoryPreset& sound, float targetDb)
{
    auto low = std::log (minimumGain), high = std::log (maximumGain);

    for (int i = 0; i < 30; ++i)
    {
        const auto middle = 0.5f * (low + high);

        if (loudnessDbAtGain (sound, std::exp (middle)) < targetDb)
            low = middle;
        else
            high = middle;
    }

    return std::exp (0.5f * (low + high));
}

// Now and then a value comes from a second character instead of the first:
// the roll is then a cross of two, as a sound designer's variations are, and
// each value still lies where one of the factory's categories puts it.
constexpr float strayChance = 0.3f;

struct Parents
{
    const Character& first;
    const Character& second;
};

float pick (juce::Random& random, Parents parents, Span Character::*field)
{
    return juce::jmax (0.0f, pick (random, random.nextFloat() < strayChance ? parents.second.*field : parents.first.*field));
}

// Times are heard in proportion, so they are picked evenly on a log scale:
// as many rolls between 0.3 s and 1 s as between 1 s and 3.3 s.
float pickTime (juce::Random& random, Parents parents, Span Character::*field)
{
    const auto span = random.nextFloat() < strayChance ? parents.second.*field : parents.first.*field;
    return std::exp (pick (random, { std::log (span.low), std::log (span.high) }));
}

// Every value but the gain, from the characters' ranges.
FactoryPreset rollValues (juce::Random& random, Parents c)
{
    FactoryPreset sound {};
    sound.name = "Rolled";
    sound.category = c.first.category;

    sound.sub = hundredths (pick (random, c, &Character::sub));
    sound.boost = hundredths (pick (random, c, &Character::boost));
    sound.speed = 1.0f;
    sound.pitchAmount = hundredths (pick (random, c, &Character::pitchAmount));
    const auto exponential = random.nextFloat() < c.first.exponential;
    sound.pitchCurve = exponential ? 1.0f : 0.0f;
    sound.saturationType = static_cast<float> (random.nextInt (3));
    sound.attack = hundredths (pickTime (random, c, &Character::attack));
    sound.decay = hundredths (pickTime (random, c, &Character::decay));
    sound.sustain = hundredths (pick (random, c, &Character::sustain));
    sound.release = hundredths (pickTime (random, c, &Character::release));
    sound.fade = hundredths (pick (random, c, &Character::fade));
    sound.punch = hundredths (pick (random, c, &Character::punch));
    sound.harmonics = hundredths (pick (random, c, &Character::harmonics));
    sound.dark = hundredths (pick (random, c, &Character::dark));
    sound.crush = hundredths (pick (random, c, &Character::crush));
    sound.glide = hundredths (pick (random, c, &Character::glide));
    sound.grit = hundredths (pick (random, c, &Character::grit));

    // The drop ends while the note is loud; rounding Pitch Speed down keeps
    // it no longer than that.
    const auto drop = juce::jmin (pick (random, c, &Character::drop), dropShareOfHeard * heardFor (sound));
    const auto pitchSpeed = pitchSpeedFor (drop, sound.pitchAmount, exponential);
    sound.pitchSpeed = juce::jmax (0.01f, std::floor (pitchSpeed * 100.0f) / 100.0f);
    sound.gain = 1.0f;
    return sound;
}

} // namespace

SoundDice::SoundDice() = default;

SoundDice::SoundDice (juce::int64 seed)
    : random (seed)
{
}

FactoryPreset SoundDice::roll()
{
    const auto anyCharacter = [this]() -> const Character&
    {
        return characters[static_cast<size_t> (random.nextInt (static_cast<int> (characters.size())))];
    };
    const Parents parents { anyCharacter(), anyCharacter() };
    const auto targetDb = pick (random, parents.first.loudnessDb);
    FactoryPreset sound {};

    // A note too short to reach even the quietest loudness at full drive
    // is rolled again; one that cannot reach its aim plays at full drive,
    // a little quieter over its first second, as the factory's short ones do.
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        sound = rollValues (random, parents);

        if (loudnessDbAtGain (sound, maximumGain) >= quietestDb)
            break;
    }

    sound.gain = hundredths (gainFor (sound, targetDb));
    return sound;
}

void SoundDice::apply (BrumoraAudioProcessor& processor, const FactoryPreset& sound)
{
    const BrumoraAudioProcessor::ScopedSoundStep step (processor);
    juce::Array<juce::AudioProcessorParameter*> moved;

    for (size_t i = 0; i < ParameterTable::entries.size(); ++i)
        if (ParameterTable::isSound (ParameterTable::entries[i]))
            moved.add (processor.getParameters()[static_cast<int> (i)]);

    for (auto* parameter : moved)
        parameter->beginChangeGesture();

    PresetParameters::applySound (processor, sound);

    // A rolled sound plays at the note's own speed.
    processor.findParameter ("spdOn")->setValueNotifyingHost (0.0f);

    for (auto* parameter : moved)
        parameter->endChangeGesture();

    processor.setCurrentPresetName (sound.name);
}
