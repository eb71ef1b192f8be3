#include "SfzFile.h"

#include <cmath>
#include <map>

namespace SfzFile
{
std::vector<Region> regionsFor (const std::vector<Sample>& samples)
{
    std::map<int, juce::File> byRoot;

    for (const auto& sample : samples)
        if (sample.rootNote >= 0 && sample.rootNote <= 127)
            byRoot[sample.rootNote] = sample.file;

    std::vector<Region> regions;

    for (const auto& [root, file] : byRoot)
    {
        Region region { file, root, 0, 127 };

        if (! regions.empty())
        {
            auto& previous = regions.back();
            previous.highKey = (previous.rootNote + root) / 2;
            region.lowKey = previous.highKey + 1;
        }

        regions.push_back (region);
    }

    return regions;
}

juce::String playingOpcodes (const Velocity& velocity)
{
    // One-shot: a note plays to the end of its file whatever the key does,
    // as Brumora's 808 rings out after a note-off.
    // One voice: every region is in group 1 and is cut off by group 1, so any
    // new note, the same key included, stops the sounding one at once
    // (off_mode=fast, the nearest to the plug-in's fade of under a
    // millisecond). group and off_by are SFZ 1 opcodes that every SFZ player
    // reads; polyphony=1 would say the same, but only players of the later
    // extensions know it.
    juce::String opcodes ("loop_mode=one_shot group=1 off_by=1 off_mode=fast");

    // Velocity: the plug-in plays a note at 1 - amount x (1 - velocity / 127)
    // of its full level. No tracking at all for an amount of 0; otherwise full
    // tracking along a curve of exactly those levels. The curve is a straight
    // line, given by its two ends; a player's default curve would be velocity
    // squared. Tracking of 0 or 100 means the same in every player, while one
    // in between is read differently (on a level or a decibel scale, on top of
    // a curve or instead of it), so the amount goes into the curve. The files
    // carry the level of the velocity they were struck with, so "volume" brings
    // them back to full level first.
    const auto amount = juce::jlimit (0.0f, 1.0f, velocity.amount);

    if (amount <= 0.0f)
        return opcodes + " amp_veltrack=0";

    const auto levelAt = [amount] (int v)
    {
        return 1.0 - amount * (1.0 - v / 127.0);
    };

    opcodes << " amp_veltrack=100 amp_velcurve_1=" << juce::String (levelAt (1), 6) << " amp_velcurve_127=1";

    const auto lift = -20.0 * std::log10 (levelAt (juce::jlimit (1, 127, velocity.ofSamples)));

    if (lift > 0.00005)
        opcodes << " volume=" << juce::String (lift, 4);

    return opcodes;
}

bool write (const juce::File& target, const juce::String& soundName, const std::vector<Sample>& samples, const Velocity& velocity)
{
    const auto amount = juce::jlimit (0.0f, 1.0f, velocity.amount);
    const auto velocityText = amount <= 0.0f ? juce::String ("none, as the sound's Velocity 0: every note plays at full level")
                                             : "as the sound's Velocity " + juce::String (amount) + ", a level of 1 - " + juce::String (amount)
                                                   + " x (1 - velocity / 127)";

    // Keys are written as numbers, which every player reads alike; the note
    // names in the comments and the file names call MIDI note 60 C3. The
    // sample path comes last on its line: it may hold spaces.
    juce::String text;
    text << "// " << soundName.removeCharacters ("\r\n") << ": Brumora 808 one-shots, one region per rendered note.\n"
         << "// Keys are MIDI note numbers 0-127 (note 60 is called C3 in the file names).\n"
         << "// It plays like the plug-in: a note rings out to its end whatever the key\n"
         << "// does, and a new note cuts the one sounding (one voice).\n"
         << "// Velocity: " << velocityText << ".\n\n"
         << "<group> " << playingOpcodes (velocity) << "\n";

    for (const auto& region : regionsFor (samples))
        text << "<region> lokey=" << region.lowKey << " hikey=" << region.highKey << " pitch_keycenter=" << region.rootNote
             << " sample=" << region.file.getRelativePathFrom (target.getParentDirectory()).replaceCharacter ('\\', '/') << "\n";

    return target.replaceWithText (text, false, false, "\n");
}
} // namespace SfzFile
