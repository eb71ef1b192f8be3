#pragma once

#include <juce_core/juce_core.h>

class BrumoraAudioProcessor;

// The project state the host stores: one "BrumoraState" element carrying the
// plain value of every parameter and the current preset name.
namespace ProjectState
{
std::unique_ptr<juce::XmlElement> write (const BrumoraAudioProcessor& processor);

// Applies a state element. An element with another tag is ignored; a missing
// attribute falls back to a fixed value, and every value is clamped into its
// parameter's range.
void apply (BrumoraAudioProcessor& processor, const juce::XmlElement& state);
} // namespace ProjectState
