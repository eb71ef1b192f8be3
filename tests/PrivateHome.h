#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#if ! JUCE_WINDOWS
// The program, the plug-ins it loads and the renderer it starts all find the
// window settings and user presets under HOME and the data folder of a fresh
// temporary home, so nothing a user saved on this machine changes a result.
// (Under Wine the programs run in a prefix of their own, with its own AppData
// and ProgramData.) Returns the temporary home; the user's own is kept in
// usersOwnHome, never to be read.
inline juce::File usePrivateHome (juce::File& usersOwnHome)
{
    if (const auto* home = std::getenv ("HOME"); home != nullptr && juce::File::isAbsolutePath (home))
        usersOwnHome = juce::File (juce::String (home));

    const auto* tmp = std::getenv ("TMPDIR");
    auto pattern = (tmp != nullptr && juce::File::isAbsolutePath (tmp) ? std::string (tmp) : std::string ("/tmp")) + "/brumora-test-home-XXXXXX";

    if (mkdtemp (pattern.data()) == nullptr)
    {
        std::fprintf (stderr, "cannot make a temporary home in %s\n", pattern.c_str());
        std::exit (1);
    }

    const juce::File privateHome (juce::String (pattern.c_str()));
    setenv ("HOME", pattern.c_str(), 1);
    setenv ("XDG_CONFIG_HOME", privateHome.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DATA_HOME", privateHome.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);
    return privateHome;
}
#endif
