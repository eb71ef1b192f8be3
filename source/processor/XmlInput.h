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
} // namespace XmlInput
