#pragma once

#include "RenderSettings.h"

#include "processor/BrumoraAudioProcessor.h"

// One sound to render: a name for the files and how to set up a processor.
struct Sound
{
    juce::String name;
    int factoryRow = -1;                      // a factory preset, or -1
    std::shared_ptr<juce::XmlElement> preset; // a user preset file's element, or none

    // Every parameter of a sound as a window had it (plain values by
    // parameter id), applied after the preset.
    std::vector<std::pair<juce::String, float>> values;
};

// Renders sounds through a freshly prepared processor each time, exactly as a
// host would play it, so the same settings always give the same audio.
class Renderer
{
public:
    // keepGoing, if given, hears the share of the length limit rendered so far
    // after every block; returning false stops the render there.
    explicit Renderer (const RenderSettings& settingsToUse, std::function<bool (double)> keepGoing = {});

    // The velocity a one-shot is struck with.
    static constexpr int oneShotVelocity = 100;

    // A one-shot of a host note: it ends once it has stayed below -90 dBFS for
    // 50 ms, or at the length limit, with a 5 ms fade so it never ends in a click.
    juce::AudioBuffer<float> renderNote (const Sound& sound, int note) const;

    // A MIDI sequence (times in seconds), followed by a tail of at most the length limit.
    juce::AudioBuffer<float> renderSequence (const Sound& sound, const juce::MidiMessageSequence& sequence) const;

    // A parameter's plain value in the sound as it is rendered (its preset and
    // every setting applied, each within its range); 0 for an unknown id.
    float plainValueOf (const Sound& sound, const juce::String& id) const;

private:
    std::unique_ptr<BrumoraAudioProcessor> createProcessor (const Sound& sound) const;
    juce::AudioBuffer<float> render (BrumoraAudioProcessor& processor, const juce::MidiBuffer& events,
                                     int lastEventSample, int maxSamples) const;

    const RenderSettings& options;
    std::function<bool (double)> keepGoing;
};
