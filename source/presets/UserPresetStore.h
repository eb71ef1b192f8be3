#pragma once

#include <juce_core/juce_core.h>

// The folder of user preset files: one "<name>.xml" file per preset. Every
// file it writes or deletes lies directly inside the folder.
class UserPresetStore
{
public:
    UserPresetStore();

    // Points the store at another folder (tests use a temporary one).
    void setFolder (const juce::File& newFolder) { folder = newFolder; }
    const juce::File& getFolder() const noexcept { return folder; }

    // A trimmed name that can only name a file directly inside the folder, on
    // every system a preset may travel to.
    static bool isSafeName (const juce::String& name);

    // Writes the element as the preset of this name, creating the folder when
    // needed. The file is written beside the target under a name the list never
    // shows and moved over it only when complete. A failure, with nothing
    // written, says in a few words what went wrong.
    juce::Result save (const juce::String& name, const juce::XmlElement& preset) const;

    // Where a save writes before it moves the file into place.
    juce::File temporaryFileFor (const juce::String& name) const { return folder.getChildFile (name + ".saving"); }

    // The longest name, in bytes of UTF-8 (a letter of some scripts takes two
    // to four). With the temporary ".saving" after it, a name stays within the
    // 255 bytes a Linux file name may have, and within Windows' 260-character
    // paths under C:\ProgramData\Brumora_presets: no character takes more
    // UTF-16 units than UTF-8 bytes.
    static constexpr int maxNameBytes = 200;

    // The preset files directly in the folder, in the order the folder lists them.
    juce::Array<juce::File> list() const;

    // Deletes a preset file, but only one lying directly inside the folder.
    bool remove (const juce::File& file) const;

    bool contains (const juce::File& file) const;

private:
    juce::File folder;
};
