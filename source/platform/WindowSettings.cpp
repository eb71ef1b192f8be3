#include "WindowSettings.h"

#include "processor/XmlInput.h"

namespace
{
const juce::Identifier settingsTag { "BrumoraSettings" };
constexpr const char* scaleAttribute = "windowSize";

// The user's application-data folder: AppData\Roaming on Windows,
// ~/.config elsewhere.
juce::File defaultFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Brumora").getChildFile ("Brumora.settings");
}
} // namespace

WindowSettings::WindowSettings()
    : file (defaultFile())
{
}

// Read with the same strict reader as presets, so a damaged file can only
// mean 100 %.
int WindowSettings::loadDefaultScale() const
{
    if (! file.existsAsFile() || file.getSize() > 4096)
        return 100;

    const auto settings = XmlInput::parseFile (file);

    if (settings == nullptr || ! settings->hasTagName (settingsTag))
        return 100;

    return usableScale (XmlInput::readNumber (*settings, scaleAttribute, 100.0));
}

void WindowSettings::saveDefaultScale (int percent) const
{
    if (file == juce::File() || ! file.getParentDirectory().createDirectory())
        return;

    juce::XmlElement settings (settingsTag);
    settings.setAttribute (scaleAttribute, usableScale (percent));
    settings.writeTo (file);
}
