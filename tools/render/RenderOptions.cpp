/*
 * Turns the renderer's command line into RenderOptions. parseRenderOptions reads the arguments
 * once, left to right, and checks each value as it is read against the parameter table, the
 * factory presets and categories, or fixed ranges. Once every argument is read, it checks the
 * options against each other. parseNumber and parseNoteName read the numbers and note names for
 * it. renderHelpText fills the help's lists from the same tables the checks use, so the help shows
 * what the parser accepts.
 */
#include "RenderOptions.h"

#include "PitchTrack.h"

#include "presets/FactoryPresets.h"
#include "processor/ParameterTable.h"

#include <cstdlib>

namespace
{
// Every parameter ID in the parameter table's order, built once at start-up. --set checks its IDs
// against it, and the error messages list it.
const juce::StringArray parameterIds = []
{
    juce::StringArray ids;

    for (const auto& entry : ParameterTable::entries)
        ids.add (entry.id);

    return ids;
}();

// A whole text that is a finite number.
std::optional<double> parseNumber (const juce::String& text)
{
    // The text is trimmed first, then strtod must use up every character. '0.4' gives 0.4, while
    // '0.4x' and '' give nothing, and 'inf' is refused by the finiteness test.
    const auto raw = text.trim().toStdString();

    if (raw.empty())
        return std::nullopt;

    char* end = nullptr;
    const auto value = std::strtod (raw.c_str(), &end);

    if (end != raw.c_str() + raw.size() || ! std::isfinite (value))
        return std::nullopt;

    return value;
}

// The factory presets' names, each quoted and joined with ', ', for the unknown-preset message.
juce::String factoryNames()
{
    juce::StringArray names;

    for (const auto& preset : factoryPresets)
        names.add (juce::String ("\"") + preset.name + "\"");

    return names.joinIntoString (", ");
}

// The category names, quoted and joined the same way, for the unknown-category message.
juce::String categoryNames()
{
    juce::StringArray names;

    for (const auto* category : factoryCategories)
        names.add (juce::String ("\"") + category + "\"");

    return names.joinIntoString (", ");
}

// The category names for the help, wrapped under the option's description.
juce::String wrappedCategoryNames()
{
    juce::String text, line;

    for (const auto* category : factoryCategories)
    {
        const auto item = juce::String ("\"") + category + "\"";

        // A line is broken before an item once the line so far plus the item would pass 48
        // characters; the ', ' between them is not counted. Each new line starts with 35 spaces,
        // the help's indent plus 'categories: ', so the names line up under the first one.
        if (line.isNotEmpty() && line.length() + item.length() > 48)
        {
            text << line << ",\n"
                 << juce::String::repeatedString (" ", 35);
            line.clear();
        }

        line << (line.isEmpty() ? "" : ", ") << item;
    }

    return text + line;
}

// Shared by all four source options: whichever of them comes second fails with this message.
const juce::String oneSource ("choose one of --preset, --category, --preset-file and --all-factory");
} // namespace

// Reads a letter, an optional # or b, and an octave that may be negative. Octaves count from C-2 =
// 0, so C3 is (3 + 2) * 12 = 60 and G8, at 127, is the highest accepted.
int parseNoteName (const juce::String& text)
{
    static const juce::String letters ("CDEFGAB");
    static const int pitchClasses[] = { 0, 2, 4, 5, 7, 9, 11 };
    const auto t = text.trim();

    if (t.length() < 2)
        return -1;

    // The letter's case is ignored, so 'bb0' reads as B flat 0; any letter outside C to B gives
    // -1.
    const auto letter = letters.indexOfChar (juce::CharacterFunctions::toUpperCase (t[0]));

    if (letter < 0)
        return -1;

    // A sharp or flat may cross into the next octave: Cb3 is 59, and B#3 is 72, the same as C4.
    auto pitch = pitchClasses[letter];
    auto rest = t.substring (1);

    if (rest.startsWithChar ('#'))
    {
        ++pitch;
        rest = rest.substring (1);
    }
    else if (rest.startsWithChar ('b'))
    {
        --pitch;
        rest = rest.substring (1);
    }

    // The octave must be digits after any leading minus signs. Trimming the dash leaves a lone '-'
    // empty, so it is refused by name.
    if (rest.isEmpty() || ! rest.trimCharactersAtStart ("-").containsOnly ("0123456789") || rest == "-")
        return -1;

    // For example, F#1 gives (1 + 2) * 12 + 6 = 42 and Bb0 gives 24 + 10 = 34. Notes outside
    // MIDI's 0 to 127, such as Cb-2, give -1.
    const auto note = (rest.getIntValue() + 2) * 12 + pitch;
    return note >= 0 && note <= 127 ? note : -1;
}

std::optional<RenderOptions> parseRenderOptions (const juce::StringArray& arguments, juce::String& error)
{
    RenderOptions options;
    // The default is ./out under the working directory unless --out replaces it. Every path given
    // is resolved against the working directory in the same way.
    options.outputFolder = juce::File::getCurrentWorkingDirectory().getChildFile ("out");
    // Set by whichever of the four source options comes first, so any later one is refused.
    bool sourceGiven = false;

    const auto fail = [&error] (const juce::String& message) -> std::optional<RenderOptions>
    {
        error = message;
        return std::nullopt;
    };

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& option = arguments[i];

        // Help wins as soon as it is seen. Later arguments are not read, and the closing checks
        // and the default note are skipped.
        if (option == "--help" || option == "-h")
        {
            options.showHelp = true;
            return options;
        }

        // --all-factory and --sfz are the only options without a value. Every other option takes
        // the next argument, whatever it looks like, so '--out --sfz' names a folder called --sfz.
        if (option == "--all-factory")
        {
            if (sourceGiven)
                return fail (oneSource);

            options.source = RenderOptions::Source::allFactory;
            sourceGiven = true;
            continue;
        }

        if (option == "--sfz")
        {
            options.sfz = true;
            continue;
        }

        // Bare words, and single-dash words other than -h, are refused here rather than taken as
        // values.
        if (! option.startsWith ("--"))
            return fail ("unexpected argument \"" + option + "\" (see --help)");

        if (i + 1 >= arguments.size())
            return fail (option + " needs a value (see --help)");

        const auto value = arguments[++i];

        if (option == "--category")
        {
            if (sourceGiven)
                return fail (oneSource);

            // Names must match the factory tables exactly, and the message lists every valid one.
            if (findFactoryCategory (value.toRawUTF8()) < 0)
                return fail ("unknown category \"" + value + "\"; the categories are " + categoryNames());

            options.source = RenderOptions::Source::factoryCategory;
            options.presetName = value;
            sourceGiven = true;
        }
        else if (option == "--preset" || option == "--preset-file")
        {
            if (sourceGiven)
                return fail (oneSource);

            sourceGiven = true;

            if (option == "--preset")
            {
                if (findFactoryPreset (value.toRawUTF8()) < 0)
                    return fail ("unknown preset \"" + value + "\"; the factory presets are " + factoryNames());

                options.source = RenderOptions::Source::factoryPreset;
                options.presetName = value;
            }
            else
            {
                options.source = RenderOptions::Source::presetFile;
                // The preset file must exist now, but it is not read here.
                options.presetFile = juce::File::getCurrentWorkingDirectory().getChildFile (value);

                if (! options.presetFile.existsAsFile())
                    return fail ("cannot read the preset file " + options.presetFile.getFullPathName());
            }
        }
        else if (option == "--set")
        {
            // The ID is the trimmed text before the first '='; everything after it is the number.
            // A missing '=' or an unknown ID is reported before a bad number.
            const auto id = value.upToFirstOccurrenceOf ("=", false, false).trim();
            const auto number = parseNumber (value.fromFirstOccurrenceOf ("=", false, false));

            if (! value.containsChar ('=') || ! parameterIds.contains (id))
                return fail ("unknown parameter in \"" + value + "\"; the parameters are " + parameterIds.joinIntoString (", "));

            if (! number)
                return fail ("the value of " + id + " must be a finite number, not \"" + value.fromFirstOccurrenceOf ("=", false, false) + "\"");

            // The value is kept as text. Repeating an ID keeps it once in parameterOrder, at its
            // first place.
            options.parameterValues.set (id, juce::String (*number));
            options.parameterOrder.addIfNotAlreadyThere (id);
        }
        else if (option == "--sweep")
        {
            const auto id = value.upToFirstOccurrenceOf ("=", false, false).trim();
            // The ID is looked up in the table itself, because the entry's minimum and maximum
            // bound the swept values.
            const auto* entry = ParameterTable::find (id);

            // A second --sweep is refused, even when it names the same parameter.
            if (options.sweepId.isNotEmpty())
                return fail ("give --sweep once");

            if (! value.containsChar ('=') || entry == nullptr)
                return fail ("unknown parameter in \"" + value + "\"; the parameters are " + parameterIds.joinIntoString (", "));

            const auto items = juce::StringArray::fromTokens (value.fromFirstOccurrenceOf ("=", false, false), ",", {});

            // 'grit=0,0.5,1' gives three values and so three sounds; one value, or five or more,
            // is refused.
            if (items.size() < 2 || items.size() > 4)
                return fail ("--sweep needs two to four values, like " + id + "=0,0.5,1");

            for (const auto& item : items)
            {
                const auto number = parseNumber (item);

                if (! number)
                    return fail ("the values of " + id + " must be finite numbers, not \"" + item.trim() + "\"");

                // The range test is done in float, the type of the table's bounds.
                if (static_cast<float> (*number) < entry->minimum || static_cast<float> (*number) > entry->maximum)
                    return fail ("the values of " + id + " must be from " + juce::String (entry->minimum) + " to " + juce::String (entry->maximum));

                options.sweepValues.add (*number);
            }

            // Set only after every value has passed, so a non-empty sweepId means sweepValues
            // holds two to four values within range.
            options.sweepId = id;
        }
        else if (option == "--notes")
        {
            // --notes may be given more than once; its notes add up in order, duplicates included.
            // 'C1,F#1,G1' adds 36, 42 and 43.
            for (const auto& name : juce::StringArray::fromTokens (value, ",", {}))
            {
                const auto note = parseNoteName (name);

                if (note < 0)
                    return fail ("cannot read the note name \"" + name.trim() + "\" (use names like C1, F#1, Bb0; C3 is MIDI note 60)");

                options.notes.add (note);
            }
        }
        else if (option == "--midi")
        {
            options.midiFile = juce::File::getCurrentWorkingDirectory().getChildFile (value);

            // Only the MIDI file's existence is checked here.
            if (! options.midiFile.existsAsFile())
                return fail ("cannot read the MIDI file " + options.midiFile.getFullPathName());
        }
        else if (option == "--length" || option == "--sample-rate" || option == "--block-size" || option == "--seed")
        {
            // One parse serves all four options, and each then checks its own range. '512.5'
            // passes parseNumber but fails --block-size's whole-number test.
            const auto number = parseNumber (value);

            if (option == "--length")
            {
                if (! number || *number <= 0.0 || *number > 60.0)
                    return fail ("--length must be more than 0 and at most 60 seconds");

                options.lengthSeconds = *number;
            }
            else if (option == "--sample-rate")
            {
                if (! number || *number < 8000.0 || *number > 384000.0)
                    return fail ("--sample-rate must be from 8000 to 384000");

                options.sampleRate = *number;
            }
            else if (option == "--block-size")
            {
                if (! number || *number < 1.0 || *number > 16384.0 || *number != std::floor (*number))
                    return fail ("--block-size must be a whole number from 1 to 16384");

                options.blockSize = static_cast<int> (*number);
            }
            else
            {
                // Any whole number, negative ones included, is accepted as a seed.
                if (! number || *number != std::floor (*number))
                    return fail ("--seed must be a whole number");

                options.seed = static_cast<juce::int64> (*number);
            }
        }
        else if (option == "--bit-depth")
        {
            // Only these exact strings are accepted: '32' alone is refused, and 32 bit always
            // means floating point.
            if (value == "16" || value == "24")
                options.bitDepth = value.getIntValue();
            else if (value == "32f")
            {
                options.bitDepth = 32;
                options.floatingPoint = true;
            }
            else
                return fail ("--bit-depth must be 16, 24 or 32f");
        }
        else if (option == "--format")
        {
            if (value == "wav")
                options.format = SampleFile::Format::wav;
            else if (value == "flac")
                options.format = SampleFile::Format::flac;
            else
                return fail ("--format must be wav or flac");

            // A format this build's SampleFile cannot write is refused before anything is
            // rendered.
            if (! SampleFile::isAvailable (options.format))
                return fail ("this build of the renderer writes WAV files only");
        }
        else if (option == "--out")
        {
            options.outputFolder = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        }
        else
        {
            return fail ("unknown option " + option + " (see --help)");
        }
    }

    // These checks compare options with each other, so they run only after every argument has been
    // read.
    if (options.format == SampleFile::Format::flac && options.floatingPoint)
        return fail ("FLAC holds 16 or 24 bit; choose --bit-depth 16 or 24, or --format wav");

    if (options.midiFile != juce::File() && ! options.notes.isEmpty())
        return fail ("choose either --notes or --midi");

    // With neither --notes nor --midi given, one note is played: 36, which is C1.
    if (options.midiFile == juce::File() && options.notes.isEmpty())
        options.notes.add (36);

    // The default note is added before these checks, so --sfz or --sweep with no notes given plays
    // C1.
    if (options.sfz && options.midiFile != juce::File())
        return fail ("--sfz maps one-shots of notes onto the keyboard; give --notes instead of --midi");

    if (options.sfz && options.sweepId.isNotEmpty())
        return fail ("--sfz maps one sound's notes onto the keyboard; leave out --sweep");

    if (options.sweepId.isNotEmpty())
    {
        // A sweep with the default settings, where no source was given, is allowed.
        if (options.source == RenderOptions::Source::allFactory || options.source == RenderOptions::Source::factoryCategory)
            return fail ("--sweep compares one sound; choose --preset or --preset-file instead of a whole bank");

        if (options.notes.size() > 1)
            return fail ("--sweep plays one note; give a single note to --notes");

        // parameterOrder holds every ID that --set gave, so a swept parameter cannot also be fixed
        // by --set.
        if (options.parameterOrder.contains (options.sweepId))
            return fail (options.sweepId + " is given to both --sweep and --set");
    }

    return options;
}

// The usage text, with three placeholders filled at run time from the tables: the pitch controls,
// the longest one-shot length and the wrapped category names.
juce::String renderHelpText()
{
    // The controls whose sweeps show the pitch, as the parameter table has them.
    juce::StringArray pitchControls;

    // The pitch controls are listed in parameter table order, filtered through isPitchControl.
    for (const auto& entry : ParameterTable::entries)
        if (PitchTrack::isPitchControl (entry.id))
            pitchControls.add (entry.id);

    return juce::String (R"(brumora-render: bounce the Brumora 808 to WAV or FLAC files without a DAW.

Usage: brumora-render [sound] [what to play] [format] [--out FOLDER]

Sound (one of; the default settings when none is given):
  --preset NAME        a factory preset by its exact name     --preset "Trap 808"
  --preset-file PATH   a user preset file saved by the plug-in --preset-file "My Bass.xml"
  --category NAME      the factory presets of one category, in table order
                                                              --category "Clean Sub"
                       categories: {categories}
  --all-factory        every factory preset, one after another
  --set ID=VALUE       a parameter's plain value, applied after the preset;
                       repeatable                             --set grit=0.4 --set gain=1.2
                       IDs: sub boost gain speed spdOn pamt pspd pcurv stype attack
                            decay sust rel fade punch dark harm glide crush grit
                            slide bend vel tune fine
  --sweep ID=V1,V2,..  one parameter at two to four values within its range;
                       a sound per value and ID.png comparing their
                       waveforms and spectra, and for the pitch controls
                       ({pitch controls}) their pitch
                       over time; slide and bend, which change nothing
                       on a lone note, play the note, a fourth slid over
                       it and back, and a wheel bend ("<note> line"),
                       unless --midi is given                 --sweep grit=0,0.5,1

What to play (one of; C1 when none is given):
  --notes LIST         one-shots of these notes, C3 = MIDI 60 --notes C1,F#1,G1
  --midi FILE          a standard MIDI file, all tracks, tempo map honoured
                                                              --midi pattern.mid
  --length SECONDS     longest one-shot, or the tail after the last MIDI event;
                       a sound ends sooner once it stays below -90 dBFS for 50 ms
                       (default {longest}, as the bounce tile: every factory
                       preset dies away within it)            --length 2.5

Format:
  --sample-rate HZ     8000 to 384000 (default 48000)         --sample-rate 44100
  --format FORMAT      wav or flac (default wav); a FLAC file decodes to the
                       very samples of the WAV file          --format flac
  --bit-depth DEPTH    16, 24 or 32f (default 24; FLAC 16 or 24) --bit-depth 32f
  --block-size N       samples per processed block (default 512)
  --seed N             noise seed; the same command writes the same files
                       (default 808)                          --seed 7
  --out FOLDER         where the files go (default ./out)     --out pack
  --sfz                also "<preset>.sfz", a sampler instrument of the
                       sound's one-shots that plays like the plug-in:
                       each key plays the nearest rendered note, split
                       half-way between them (keys are MIDI note
                       numbers; 60 is C3), each note rings out, a new
                       note cuts the sounding one, and velocity acts
                       as the sound's vel setting; the sound's notes
                       that earlier runs left in the folder stay mapped
                                                              --notes C1,C2 --sfz

Writes "<preset> - <note>.wav" per one-shot (root note in the sampler chunk),
"<preset> - <midi file>.wav" per pattern (" - ID VALUE" added per swept
value; .flac instead with --format flac), and prints a table of what it
wrote. manifest.csv and overview.png list the folder's sounds, WAV and FLAC
alike: a run into a folder that already has them keeps the
earlier rows whose files are still there and adds its own (a file written
again gets one row, the new one). Mistakes in the command exit with code 2.
)")
        .replace ("{pitch controls}", pitchControls.joinIntoString (" "))
        .replace ("{longest}", juce::String (RenderSettings::longestOneShotSeconds))
        .replace ("{categories}", wrappedCategoryNames());
}
