#pragma once

#include <juce_core/juce_core.h>

// XML from outside the plug-in (a project's state block, a preset file). The
// framework's parser can read past the end of text that is not valid UTF-8, so
// such text is refused before it is parsed; it counts as damaged.
namespace XmlInput
{
// Every document read this way is a few hundred bytes (a state with a long
// preset name stays under 2 KB). Anything larger is refused unread, as
// damaged, so a broken or crafted project cannot stall the host.
constexpr size_t maxDocumentBytes = 64 * 1024;

// The state holds up to 48 attributes (the A/B compare's other slot
// included), a preset 20 and the settings file one; an element with more than
// this is refused as soon as the reader meets the first one over. The margin lets a later version's state or preset, with a
// few more settings, still load here.
constexpr int maxAttributes = 64;

// The one element of a document, or nothing for text that is damaged, larger
// than maxDocumentBytes, or whose element has more than maxAttributes.
std::unique_ptr<juce::XmlElement> parseText (const char* bytes, size_t size);

// The framework's binary wrapper of a state: a marker, a length, the text.
// A block larger than the marker, the length and maxDocumentBytes is refused.
std::unique_ptr<juce::XmlElement> parseStateBlock (const void* data, int sizeInBytes);

// A file larger than maxDocumentBytes is refused without being read.
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);

// A number attribute, or the fallback when it is missing. Text whose exponent
// or whole-number part has more digits than any parameter value could need
// (which the framework's parsers would overflow on) reads as NaN: damaged.
double readNumber (const juce::XmlElement& element, const juce::String& attribute, double fallback);
int readIndex (const juce::XmlElement& element, const juce::String& attribute, int fallback);
} // namespace XmlInput
