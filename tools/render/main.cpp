// brumora-render: bounces the instrument to WAV or FLAC files through the very
// processor the plug-in uses.

#include "PitchTrack.h"
#include "RenderOptions.h"
#include "RenderOutput.h"
#include "SfzFile.h"
#include "SweepPicture.h"

#include "bounce/Renderer.h"

#include "editor/ReadoutText.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetParameters.h"
#include "processor/ParameterTable.h"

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
            return { Sound { "Default", -1, nullptr, {} } };

        case RenderOptions::Source::factoryPreset:
            return { Sound { options.presetName, findFactoryPreset (options.presetName.toRawUTF8()), nullptr, {} } };

        case RenderOptions::Source::allFactory:
        {
            std::vector<Sound> sounds;

            for (size_t row = 0; row < factoryPresets.size(); ++row)
                sounds.push_back ({ factoryPresets[row].name, static_cast<int> (row), nullptr, {} });

            return sounds;
        }

        case RenderOptions::Source::factoryCategory:
        {
            std::vector<Sound> sounds;

            for (size_t row = 0; row < factoryPresets.size(); ++row)
                if (options.presetName == factoryPresets[row].category)
                    sounds.push_back ({ factoryPresets[row].name, static_cast<int> (row), nullptr, {} });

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

            return { Sound { options.presetFile.getFileNameWithoutExtension(), -1, preset, {} } };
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

// Slide and Bend Range change nothing on a lone note, so without a MIDI file
// their sweeps play this short line on the note: a fourth above played over
// the held note and let go again (a slide up and back), then the note struck
// anew with the wheel pushed up all the way and eased back.
juce::MidiMessageSequence pitchLine (int note)
{
    const auto other = note + 5 <= 127 ? note + 5 : note - 5;
    juce::MidiMessageSequence line;
    const auto add = [&line] (juce::MidiMessage message, double seconds)
    {
        message.setTimeStamp (seconds);
        line.addEvent (message);
    };

    add (juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (100)), 0.0);
    add (juce::MidiMessage::noteOn (1, other, static_cast<juce::uint8> (100)), 0.3);
    add (juce::MidiMessage::noteOff (1, other), 0.6);
    add (juce::MidiMessage::noteOff (1, note), 0.9);
    add (juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (100)), 1.0);

    for (int step = 0; step <= 20; ++step)
    {
        const auto push = 8192 + step * 8191 / 20;
        add (juce::MidiMessage::pitchWheel (1, push), 1.1 + step * 0.01);
        add (juce::MidiMessage::pitchWheel (1, push), 1.7 - step * 0.01);
    }

    add (juce::MidiMessage::noteOff (1, note), 1.9);
    line.sort();
    line.updateMatchedPairs();
    return line;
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

// A parameter's value as the picture writes it: a choice's item, On or Off,
// or the number.
juce::String valueText (const ParameterTable::Entry& entry, double value)
{
    if (entry.kind == ParameterTable::Kind::choice)
        return ParameterTable::choicesOf (entry)[juce::roundToInt (value)];

    if (entry.kind == ParameterTable::Kind::toggle)
        return value >= 0.5 ? "On" : "Off";

    return juce::String (value);
}

// The name of a rendered file: "<preset> - <note>" (or the MIDI file's
// name), with " - ID VALUE" added for a swept value.
juce::String fileNameFor (const juce::String& preset, const juce::String& note, const juce::String& settingPart, SampleFile::Format format)
{
    return SampleFile::fileNamePart (preset) + " - " + SampleFile::fileNamePart (note) + settingPart + SampleFile::extension (format);
}

// One sound's instrument: its one-shots of this run and its Velocity setting.
struct Instrument
{
    juce::String soundName;
    std::vector<SfzFile::Sample> samples;
    SfzFile::Velocity velocity;
};

// The one-shots of a sound that earlier runs left in the folder, from the
// manifest's rows whose files are still there: each a plain one-shot of a
// note, named as a run names it (so no swept value or MIDI pattern). With
// them an instrument keeps every note of its sound rendered there.
std::vector<SfzFile::Sample> earlierOneShots (const juce::String& soundName, const juce::Array<RenderedFile>& earlier)
{
    std::vector<SfzFile::Sample> samples;

    for (const auto& f : earlier)
    {
        const auto note = parseNoteName (f.note);
        const auto format = SampleFile::formatOf (f.file);

        if (f.preset == soundName && note >= 0 && ReadoutText::note (note) == f.note && format
            && f.file.getFileName() == fileNameFor (soundName, f.note, {}, *format))
            samples.push_back ({ f.file, note });
    }

    return samples;
}

// One run's settings: the options themselves, or one per swept value with
// that value added, each with the text the picture and file names carry.
struct Setting
{
    RenderOptions options;
    juce::String label;
};

std::vector<Setting> settingsFor (const RenderOptions& options)
{
    if (options.sweepId.isEmpty())
        return { { options, {} } };

    const auto& entry = *ParameterTable::find (options.sweepId);
    std::vector<Setting> settings;

    for (const auto value : options.sweepValues)
    {
        auto swept = options;
        swept.parameterValues.set (options.sweepId, juce::String (value));
        swept.parameterOrder.add (options.sweepId);
        const auto isDefault = juce::approximatelyEqual (static_cast<float> (value), entry.defaultValue);
        settings.push_back ({ swept, juce::String (entry.title) + " " + valueText (entry, value) + (isDefault ? " (default)" : "") });
    }

    return settings;
}

// The sweep picture's heading: the swept control, the sound, what it plays and any settings given with --set.
juce::String sweepTitle (const RenderOptions& options, const juce::String& soundName, const juce::String& played)
{
    juce::StringArray fixed;

    for (const auto& id : options.parameterOrder)
        if (const auto* entry = ParameterTable::find (id))
            fixed.add (juce::String (entry->title) + " " + valueText (*entry, options.parameterValues[id].getDoubleValue()));

    return juce::String (ParameterTable::find (options.sweepId)->title) + ":  " + soundName + " sound, " + played + (fixed.isEmpty() ? juce::String() : ", " + fixed.joinIntoString (", "));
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

    const auto playsPitchLine = options->midiFile == juce::File() && (options->sweepId == "slide" || options->sweepId == "bend");
    const auto settings = settingsFor (*options);
    const auto perSound = options->midiFile != juce::File() ? 1 : options->notes.size();
    Progress progress (static_cast<int> (sounds.size() * settings.size()) * perSound);
    juce::Array<RenderedFile> files;
    juce::StringArray labels;

    std::vector<Instrument> instruments;

    for (const auto& sound : sounds)
    {
        Instrument instrument { sound.name, {}, {} };

        if (options->sfz)
            instrument.velocity = { Renderer (*options).plainValueOf (sound, "vel"), Renderer::oneShotVelocity };

        for (const auto& setting : settings)
        {
            const Renderer renderer (setting.options);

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
                else if (playsPitchLine)
                {
                    rootNote = options->notes[i];
                    file.note = ReadoutText::note (rootNote) + " line";
                    file.audio = renderer.renderSequence (sound, pitchLine (rootNote));
                }
                else
                {
                    rootNote = options->notes[i];
                    file.note = ReadoutText::note (rootNote);
                    file.audio = renderer.renderNote (sound, rootNote);
                }

                const auto settingPart = setting.label.isEmpty() ? juce::String() : " - " + options->sweepId + " " + SampleFile::fileNamePart (setting.options.parameterValues[options->sweepId]);
                file.file = options->outputFolder.getChildFile (fileNameFor (file.preset, file.note, settingPart, options->format));

                if (! SampleFile::write (file.file, file.audio, options->sampleRate, options->format, options->bitDepth, rootNote))
                {
                    std::cerr << "brumora-render: error: could not write " << file.file.getFullPathName() << std::endl;
                    return writeError;
                }

                instrument.samples.push_back ({ file.file, rootNote });
                files.add (RenderOutput::measured (std::move (file), options->sampleRate));
                labels.add (setting.label);
                progress.done (files.size(), files.getReference (files.size() - 1).file.getFileName());
            }
        }

        if (options->sfz)
            instruments.push_back (std::move (instrument));
    }

    if (options->sweepId.isNotEmpty())
    {
        const auto picture = options->outputFolder.getChildFile (options->sweepId + ".png");
        const auto& first = files.getReference (0);

        if (! SweepPicture::write (picture, sweepTitle (*options, first.preset, first.note), labels, files, options->sampleRate,
                                   PitchTrack::isPitchControl (options->sweepId)))
        {
            std::cerr << "brumora-render: error: could not write " << picture.getFullPathName() << std::endl;
            return writeError;
        }
    }

    // The folder's listing keeps what earlier runs wrote into it.
    const auto manifest = options->outputFolder.getChildFile ("manifest.csv");
    const auto overview = options->outputFolder.getChildFile ("overview.png");
    auto listed = RenderOutput::earlierFiles (manifest, files);

    // Each instrument maps the notes of its sound that earlier runs rendered
    // into the folder too, as the manifest lists them; a note rendered again
    // plays this run's file.
    juce::Array<juce::File> instrumentFiles;

    for (const auto& instrument : instruments)
    {
        const auto target = options->outputFolder.getChildFile (SampleFile::fileNamePart (instrument.soundName) + ".sfz");
        auto samples = earlierOneShots (instrument.soundName, listed);
        samples.insert (samples.end(), instrument.samples.begin(), instrument.samples.end());

        if (! SfzFile::write (target, instrument.soundName, samples, instrument.velocity))
        {
            std::cerr << "brumora-render: error: could not write " << target.getFullPathName() << std::endl;
            return writeError;
        }

        instrumentFiles.add (target);
    }

    listed.addArray (files);

    if (! RenderOutput::writeManifest (manifest, listed) || ! RenderOutput::writeOverview (overview, listed))
    {
        std::cerr << "brumora-render: error: could not write the manifest or the overview" << std::endl;
        return writeError;
    }

    const auto earlier = listed.size() - files.size();
    const auto kept = earlier > 0 ? " (also " + juce::String (earlier) + (earlier == 1 ? " file" : " files") + " from earlier runs)" : juce::String();
    std::cout << RenderOutput::table (files) << "\nmanifest: " << manifest.getFullPathName() << kept << "\noverview: " << overview.getFullPathName() << std::endl;

    for (const auto& instrument : instrumentFiles)
        std::cout << "instrument: " << instrument.getFullPathName() << std::endl;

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
