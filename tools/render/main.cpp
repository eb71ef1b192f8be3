// brumora-render: bounces the instrument to WAV files through the very
// processor the plug-in uses.

#include "RenderOptions.h"
#include "RenderOutput.h"
#include "Renderer.h"

#include "editor/ReadoutText.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetParameters.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace
{
constexpr int usageError = 2;
constexpr int writeError = 1;

int failUsage (const juce::String& message)
{
    std::cerr << "brumora-render: error: " << message << std::endl;
    return usageError;
}

// The sounds of this run, or a message saying why there are none.
std::vector<Sound> soundsFor (const RenderOptions& options, juce::String& error)
{
    switch (options.source)
    {
        case RenderOptions::Source::defaults:
            return { Sound { "Default", -1, nullptr } };

        case RenderOptions::Source::factoryPreset:
            return { Sound { options.presetName, findFactoryPreset (options.presetName.toRawUTF8()), nullptr } };

        case RenderOptions::Source::allFactory:
        {
            std::vector<Sound> sounds;

            for (size_t row = 0; row < factoryPresets.size(); ++row)
                sounds.push_back ({ factoryPresets[row].name, static_cast<int> (row), nullptr });

            return sounds;
        }

        case RenderOptions::Source::presetFile:
        {
            std::shared_ptr<juce::XmlElement> preset = PresetParameters::readUserPresetFile (options.presetFile);

            if (preset == nullptr)
            {
                error = "the preset file " + options.presetFile.getFullPathName() + " is not a Brumora preset";
                return {};
            }

            return { Sound { options.presetFile.getFileNameWithoutExtension(), -1, preset } };
        }
    }

    return {};
}

bool readMidi (const juce::File& file, juce::MidiMessageSequence& sequence)
{
    juce::FileInputStream in (file);
    juce::MidiFile midi;

    if (! in.openedOk() || ! midi.readFrom (in) || midi.getNumTracks() == 0)
        return false;

    midi.convertTimestampTicksToSeconds();

    for (int t = 0; t < midi.getNumTracks(); ++t)
        sequence.addSequence (*midi.getTrack (t), 0.0);

    sequence.updateMatchedPairs();
    return true;
}

bool canWriteInto (const juce::File& folder)
{
    if (! folder.createDirectory())
        return false;

    juce::TemporaryFile probe (folder.getChildFile ("write-check"));
    return probe.getFile().replaceWithText ("ok") && probe.deleteTemporaryFile();
}

class Progress
{
public:
    explicit Progress (int totalToUse) : total (totalToUse), terminal (isatty (fileno (stderr)) != 0) {}

    void done (int count, const juce::String& what)
    {
        if (terminal)
        {
            constexpr int width = 30;
            const auto filled = count * width / juce::jmax (1, total);
            std::cerr << "\r[" << juce::String::repeatedString ("#", filled) << juce::String::repeatedString (" ", width - filled) << "] "
                      << count << "/" << total << (count == total ? "\n" : "") << std::flush;
        }
        else
        {
            std::cerr << "rendered " << count << "/" << total << ": " << what << std::endl;
        }
    }

private:
    int total;
    bool terminal;
};

RenderedFile measure (RenderedFile file, double sampleRate)
{
    const auto n = file.audio.getNumSamples();
    file.lengthSeconds = n / sampleRate;
    file.peakDb = juce::Decibels::gainToDecibels (file.audio.getMagnitude (0, 0, n), -120.0f);
    file.rmsDb = juce::Decibels::gainToDecibels (file.audio.getRMSLevel (0, 0, n), -120.0f);
    return file;
}

int run (const juce::StringArray& arguments)
{
    juce::String error;
    const auto options = parseRenderOptions (arguments, error);

    if (! options)
        return failUsage (error);

    if (options->showHelp)
    {
        std::cout << renderHelpText();
        return 0;
    }

    const auto sounds = soundsFor (*options, error);

    if (sounds.empty())
        return failUsage (error);

    juce::MidiMessageSequence sequence;

    if (options->midiFile != juce::File() && ! readMidi (options->midiFile, sequence))
        return failUsage ("the MIDI file " + options->midiFile.getFullPathName() + " is not a standard MIDI file");

    if (! canWriteInto (options->outputFolder))
        return failUsage ("cannot write into the output folder " + options->outputFolder.getFullPathName());

    const Renderer renderer (*options);
    const auto perSound = options->midiFile != juce::File() ? 1 : options->notes.size();
    Progress progress (static_cast<int> (sounds.size()) * perSound);
    juce::Array<RenderedFile> files;

    for (const auto& sound : sounds)
    {
        for (int i = 0; i < perSound; ++i)
        {
            RenderedFile file;
            file.preset = sound.name;
            int rootNote = 60;

            if (options->midiFile != juce::File())
            {
                file.note = options->midiFile.getFileNameWithoutExtension();
                file.audio = renderer.renderSequence (sound, sequence);

                for (const auto* holder : sequence)
                    if (holder->message.isNoteOn())
                    {
                        rootNote = holder->message.getNoteNumber();
                        break;
                    }
            }
            else
            {
                rootNote = options->notes[i];
                file.note = ReadoutText::note (rootNote);
                file.audio = renderer.renderNote (sound, rootNote);
            }

            file.file = options->outputFolder.getChildFile (RenderOutput::fileNamePart (file.preset) + " - " + RenderOutput::fileNamePart (file.note) + ".wav");

            if (! RenderOutput::writeWav (file.file, file.audio, options->sampleRate, options->bitDepth, rootNote))
            {
                std::cerr << "brumora-render: error: could not write " << file.file.getFullPathName() << std::endl;
                return writeError;
            }

            files.add (measure (std::move (file), options->sampleRate));
            progress.done (files.size(), files.getReference (files.size() - 1).file.getFileName());
        }
    }

    const auto manifest = options->outputFolder.getChildFile ("manifest.csv");
    const auto overview = options->outputFolder.getChildFile ("overview.png");

    if (! RenderOutput::writeManifest (manifest, files) || ! RenderOutput::writeOverview (overview, files))
    {
        std::cerr << "brumora-render: error: could not write the manifest or the overview" << std::endl;
        return writeError;
    }

    std::cout << RenderOutput::table (files) << "\nmanifest: " << manifest.getFullPathName() << "\noverview: " << overview.getFullPathName() << std::endl;
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    return run (arguments);
}
