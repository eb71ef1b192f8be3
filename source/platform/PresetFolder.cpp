/*
 * Builds the preset folder as Brumora_presets under a base data folder, giving an empty File when
 * no base can be found.
 */
#include "PresetFolder.h"

#if JUCE_WINDOWS
    #include <shlobj.h>
    #include <windows.h>
#endif

namespace
{
constexpr const char* folderName = "Brumora_presets";

juce::File baseFolder()
{
#if JUCE_WINDOWS
    wchar_t path[MAX_PATH] = {};

    // No creation flag: the folder is made only when a preset is saved.
    if (SHGetSpecialFolderPathW (nullptr, path, CSIDL_COMMON_APPDATA, FALSE))
        return juce::File (juce::String (path));

    return {};
#else
    const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});

    // An unset or relative XDG_DATA_HOME is ignored in favour of ~/.local/share.
    if (juce::File::isAbsolutePath (dataHome))
        return juce::File (dataHome);

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
#endif
}
} // namespace

namespace PresetFolder
{
juce::File defaultFolder()
{
    const auto base = baseFolder();
    // An empty base gives an empty result, so callers can see that no folder is known.
    return base == juce::File() ? juce::File() : base.getChildFile (folderName);
}
} // namespace PresetFolder
