#pragma once

#include <juce_core/juce_core.h>

// XML from outside the plug-in (a project's state block, a preset file). The
// framework's parser can read past the end of text that is not valid UTF-8, so
// such text is refused before it is parsed; it counts as damaged.
namespace XmlInput
{
std::unique_ptr<juce::XmlElement> parseText (const char* bytes, size_t size);

// The framework's binary wrapper of a state: a marker, a length, the text.
std::unique_ptr<juce::XmlElement> parseStateBlock (const void* data, int sizeInBytes);

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);

// A number attribute, or the fallback when it is missing. Text whose exponent
// or whole-number part has more digits than any parameter value could need
// (which the framework's parsers would overflow on) reads as NaN: damaged.
double readNumber (const juce::XmlElement& element, const juce::String& attribute, double fallback);
int readIndex (const juce::XmlElement& element, const juce::String& attribute, int fallback);
} // namespace XmlInput
