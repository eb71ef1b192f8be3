#pragma once

#include <juce_core/juce_core.h>

class BrumoraAudioProcessor;

// The project state the host stores: one "BrumoraState" element carrying the
// plain value of every parameter and the current preset name.
namespace ProjectState
{
std::unique_ptr<juce::XmlElement> write (const BrumoraAudioProcessor& processor);

void writePresetName (juce::XmlElement& state, const juce::String& name);

// Applies a state element and returns true, or returns false for an element
// with another tag. A missing or non-finite attribute falls back to a fixed
// value, and every value is clamped into its parameter's range.
bool apply (BrumoraAudioProcessor& processor, const juce::XmlElement& state);
} // namespace ProjectState
