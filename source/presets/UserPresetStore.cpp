#include "UserPresetStore.h"

#include "platform/PresetFolder.h"

namespace
{
// Device names Windows reserves whatever the extension.
bool isReservedDeviceName (const juce::String& name)
{
    static const juce::StringArray reserved { "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
                                              "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9" };
    return reserved.contains (name.upToFirstOccurrenceOf (".", false, false).trimEnd(), true);
}

// Windows opens no path of 260 UTF-16 units or more without the long-path
// prefix, which the framework's file classes do not add. Only a preset folder
// moved far from C:\ProgramData comes near it.
bool pathFitsTheSystem (const juce::File& file)
{
#if JUCE_WINDOWS
    int units = 0;

    for (const auto c : file.getFullPathName())
        units += c > 0xffff ? 2 : 1;

    return units < 260;
#else
    juce::ignoreUnused (file);
    return true;
#endif
}

// The whole document into this one file, from its start: the path checked
// above is the path written (the framework's own file writer would go through
// a longer temporary name of its own first).
bool writeWhole (const juce::XmlElement& preset, const juce::File& file)
{
    juce::FileOutputStream out (file);

    if (! out.openedOk() || ! out.setPosition (0) || out.truncate().failed())
        return false;

    preset.writeTo (out);
    out.flush();
    return out.getStatus().wasOk();
}
} // namespace

UserPresetStore::UserPresetStore()
    : folder (PresetFolder::defaultFolder())
{
}

bool UserPresetStore::isSafeName (const juce::String& name)
{
    if (name.isEmpty() || name != name.trim() || name == "." || name == "..")
        return false;

    // Path separators, drive letters and the characters Windows refuses; presets
    // are shared between systems, so the same rule holds everywhere.
    if (name.containsAnyOf ("/\\:<>\"|?*"))
        return false;

    for (const auto c : name)
        if (c < 32 || c == 127)
            return false;

    return ! name.endsWithChar ('.') && ! isReservedDeviceName (name);
}

bool UserPresetStore::contains (const juce::File& file) const
{
    return folder != juce::File() && file.getParentDirectory() == folder;
}

juce::Result UserPresetStore::save (const juce::String& name, const juce::XmlElement& preset) const
{
    if (name.getNumBytesAsUTF8() > static_cast<size_t> (maxNameBytes))
        return juce::Result::fail ("Name too long: " + juce::String (maxNameBytes) + " bytes at most");

    if (! isSafeName (name))
        return juce::Result::fail ("Not a usable preset name");

    const auto target = folder.getChildFile (name + ".xml");
    const auto temporary = temporaryFileFor (name);

    if (folder != juce::File() && ! pathFitsTheSystem (temporary))
        return juce::Result::fail ("Name too long for this preset folder");

    if (folder == juce::File() || ! contains (target) || ! contains (temporary) || ! folder.createDirectory())
        return juce::Result::fail ("Could not create the preset folder");

    if (! writeWhole (preset, temporary) || ! temporary.replaceFileIn (target))
    {
        temporary.deleteFile();
        return juce::Result::fail ("Could not write the preset file");
    }

    return juce::Result::ok();
}

juce::Array<juce::File> UserPresetStore::list() const
{
    if (folder == juce::File() || ! folder.isDirectory())
        return {};

    return folder.findChildFiles (juce::File::findFiles, false, "*.xml");
}

bool UserPresetStore::remove (const juce::File& file) const
{
    return contains (file) && file.deleteFile();
}
