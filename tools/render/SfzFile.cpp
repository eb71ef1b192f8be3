#include "SfzFile.h"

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

bool write (const juce::File& target, const juce::String& soundName, const std::vector<Sample>& samples)
{
    // Keys are written as numbers, which every player reads alike; the note
    // names in the comments and the file names call MIDI note 60 C3. The
    // sample path comes last on its line: it may hold spaces.
    juce::String text;
    text << "// " << soundName.removeCharacters ("\r\n") << ": Brumora 808 one-shots, one region per rendered note.\n"
         << "// Keys are MIDI note numbers 0-127 (note 60 is called C3 in the file names).\n"
         << "// A held key plays its note; letting go fades it in 30 ms.\n\n"
         << "<group> ampeg_release=0.03\n";

    for (const auto& region : regionsFor (samples))
        text << "<region> lokey=" << region.lowKey << " hikey=" << region.highKey << " pitch_keycenter=" << region.rootNote
             << " sample=" << region.file.getRelativePathFrom (target.getParentDirectory()).replaceCharacter ('\\', '/') << "\n";

    return target.replaceWithText (text, false, false, "\n");
}
} // namespace SfzFile
