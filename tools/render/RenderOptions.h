#pragma once

#include "bounce/RenderSettings.h"
#include "bounce/SampleFile.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

// What one run of the renderer was asked to do, checked before anything is
// rendered or written.
struct RenderOptions : RenderSettings
{
    enum class Source
    {
        defaults,
        factoryPreset,
        presetFile,
        allFactory,
        factoryCategory
    };

    Source source = Source::defaults;
    juce::String presetName; // a factory preset's, or the category's with factoryCategory
    juce::File presetFile;

    // One parameter played at two to four values, everything else as above:
    // a sound per value and a picture comparing them.
    juce::String sweepId;
    juce::Array<double> sweepValues;

    juce::Array<int> notes;
    juce::File midiFile;

    int bitDepth = 24;
    bool floatingPoint = false;
    SampleFile::Format format = SampleFile::Format::wav;
    bool sfz = false; // an SFZ instrument of each sound's one-shots
    juce::File outputFolder;
    bool showHelp = false;
};

// Parses the command line. On a mistake returns nothing and sets error to a
// one-line message.
std::optional<RenderOptions> parseRenderOptions (const juce::StringArray& arguments, juce::String& error);

juce::String renderHelpText();

// Note names with C3 = 60 (sharps or flats); -1 when the text is no note.
int parseNoteName (const juce::String& text);
