/*
 * Works out the default bounce folder in two steps: musicFolder finds the platform's base folder
 * (Documents on Windows, the XDG music folder or ~/Music elsewhere), then defaultFolder appends
 * Brumora/Bounces. musicFolderFrom parses the text of a user-dirs file and is the Linux path's
 * only reader of it.
 */
#include "BounceFolder.h"

#if JUCE_WINDOWS
    #include <shlobj.h>
    #include <windows.h>
#endif

namespace
{
juce::File musicFolder()
{
#if JUCE_WINDOWS
    wchar_t path[MAX_PATH] = {};

    // FALSE asks the shell not to create the folder; if the call fails, an empty File is returned
    // and no bounce folder is offered.
    if (SHGetSpecialFolderPathW (nullptr, path, CSIDL_PERSONAL, FALSE))
        return juce::File (juce::String (path));

    return {};
#else
    // The user-dirs file lies in the XDG config folder, which may be moved
    // away from ~/.config.
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    const auto config = juce::File::isAbsolutePath (configHome) ? juce::File (configHome) : home.getChildFile (".config");
    const auto userDirs = config.getChildFile ("user-dirs.dirs");
    constexpr juce::int64 largestUserDirs = 64 * 1024;

    // A missing file or one over 64 KiB is never read, and a file that names no usable folder also
    // falls through to ~/Music.
    if (userDirs.existsAsFile() && userDirs.getSize() <= largestUserDirs)
        if (const auto named = BounceFolder::musicFolderFrom (userDirs.loadFileAsString(), home); named != juce::File())
            return named;

    return home.getChildFile ("Music");
#endif
}
} // namespace

namespace BounceFolder
{
juce::File defaultFolder()
{
    const auto base = musicFolder();
    // An empty base stays empty, so callers can tell no folder was found rather than getting a
    // relative path.
    return base == juce::File() ? juce::File() : base.getChildFile ("Brumora").getChildFile ("Bounces");
}

juce::File musicFolderFrom (const juce::String& userDirsText, const juce::File& home)
{
    juce::StringArray lines;
    lines.addLines (userDirsText);
    juce::File found;

    // The last line that names the folder counts, as the shell reading the file would have it.
    for (const auto& line : lines)
    {
        const auto trimmed = line.trim();

        if (! trimmed.startsWith ("XDG_MUSIC_DIR="))
            continue;

        // Example: XDG_MUSIC_DIR="$HOME/Audio" with home /home/u becomes /home/u/Audio once spaces
        // and quotes are stripped.
        const auto path = trimmed.fromFirstOccurrenceOf ("=", false, false).trim().unquoted().replace ("$HOME", home.getFullPathName());

        // Relative paths and "/" are ignored, so an earlier valid line survives a later bad one.
        if (juce::File::isAbsolutePath (path) && path != "/")
            found = juce::File (path);
    }

    return found;
}
} // namespace BounceFolder
