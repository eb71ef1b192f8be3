#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The parameter objects the voice reads. The processor owns them through the
// framework; the engine only reads their plain values.
struct VoiceParameters
{
    juce::AudioParameterFloat* sub = nullptr;
    juce::AudioParameterFloat* boost = nullptr;
    juce::AudioParameterFloat* gain = nullptr;
    juce::AudioParameterFloat* speed = nullptr;
    juce::AudioParameterBool* speedActive = nullptr;
    juce::AudioParameterFloat* pitchAmount = nullptr;
    juce::AudioParameterFloat* pitchSpeed = nullptr;
    juce::AudioParameterChoice* pitchCurve = nullptr;
    juce::AudioParameterFloat* attack = nullptr;
    juce::AudioParameterFloat* decay = nullptr;
    juce::AudioParameterFloat* sustain = nullptr;
    juce::AudioParameterFloat* release = nullptr;
    juce::AudioParameterFloat* fade = nullptr;
    juce::AudioParameterFloat* punch = nullptr;
    juce::AudioParameterFloat* dark = nullptr;
    juce::AudioParameterFloat* harmonics = nullptr;
    juce::AudioParameterFloat* glide = nullptr;
    juce::AudioParameterFloat* crush = nullptr;
    juce::AudioParameterFloat* grit = nullptr;
    juce::AudioParameterFloat* slide = nullptr;
    juce::AudioParameterFloat* bendRange = nullptr;
    juce::AudioParameterFloat* velocity = nullptr;
    juce::AudioParameterFloat* transpose = nullptr;
    juce::AudioParameterFloat* fineTune = nullptr;
};

// Plain value of a float parameter. A host can push a NaN through the
// normalised interface; the voice then reads the bottom of the range instead,
// so one bad automation point can never poison the oscillator or filter state.
inline float readPlain (const juce::AudioParameterFloat* parameter) noexcept
{
    const auto value = parameter->get();
    return value == value ? value : parameter->range.start;
}
