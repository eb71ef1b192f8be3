#pragma once

#include <juce_core/juce_core.h>

class BrumoraAudioProcessor;
struct FactoryPreset;

// Applying presets to the parameters, shared by the window and the renderer.
// Every value goes through the parameter's own conversion, so it is clamped
// into range and snapped to the step, and the host hears of each change.
namespace PresetParameters
{
// The nineteen values of a factory table row, in column order; the speed
// switch stays as it is. Allocates nothing.
void applySound (BrumoraAudioProcessor& processor, const FactoryPreset& sound);

// The same for a row of the factory table. False, changing nothing, for a
// row outside the table.
bool applyFactoryPreset (BrumoraAudioProcessor& processor, int row);

// A user preset element. A missing attribute, or one that is not a finite
// number, keeps the parameter's current value. False, changing nothing, for
// an element with another tag.
bool applyUserPreset (BrumoraAudioProcessor& processor, const juce::XmlElement& preset);

// The preset element of the current settings, as a user preset file holds it.
std::unique_ptr<juce::XmlElement> createUserPreset (const BrumoraAudioProcessor& processor);

// Preset files larger than this are refused unread.
constexpr juce::int64 maxUserPresetFileBytes = 64 * 1024;

// The element of a user preset file, or nothing for a file that does not parse,
// is too large, or holds something else.
std::unique_ptr<juce::XmlElement> readUserPresetFile (const juce::File& file);
} // namespace PresetParameters
