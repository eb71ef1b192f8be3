#pragma once

#include "plugin/BrumoraPlugin.h"

#include <vector>

// MIDI event on channel 1, at a position counted from the start of one render call.
struct NoteEvent
{
    int position;
    bool on;
    int note;
    int velocity = 100;
};

// A freshly constructed, prepared processor driven the way a host drives it.
class ProcessorHarness
{
public:
    explicit ProcessorHarness (double sampleRate = 48000.0, int blockSize = 512, int numChannels = 2);
    ~ProcessorHarness();

    // Sets a parameter the way a host does: the normalised form of the plain value.
    void set (const juce::String& id, float plainValue);
    juce::RangedAudioParameter& parameter (const juce::String& id);

    // Renders numSamples in blocks, each event delivered in the block that holds
    // its position. Returns the given channel of the whole render.
    std::vector<float> render (int numSamples, const std::vector<NoteEvent>& events = {}, int channel = 0);

    // User presets go to a folder of this harness's own, never the user's.
    juce::TemporaryFile presetFolder;
    BrumoraPlugin processor;
    double sampleRate;
    int blockSize;
    int numChannels;
};
