// BrumoraArtwork: draws the plug-in window's background, or Brumora's icon and
// the setup program's pictures, from fixed numbers and a seeded noise source,
// so every run writes the same files.
//
//   BrumoraArtwork [--scale 1-4] <background.png> <regular.ttf> <bold.ttf> [preview.png]
//   BrumoraArtwork --installer <icon folder> <setup pictures folder> <regular.ttf> <bold.ttf>

#include "ArtworkFiles.h"
#include "BackgroundArtwork.h"
#include "InstallerArtwork.h"

#include <iostream>

namespace
{
int fail (const juce::String& message)
{
    std::cerr << "BrumoraArtwork: " << message << std::endl;
    return 1;
}

bool loadFonts (artwork::Fonts& fonts, const juce::File& regular, const juce::File& bold, juce::String& error)
{
    fonts.regular = artwork::loadTypeface (regular);
    fonts.bold = artwork::loadTypeface (bold);

    if (fonts.regular == nullptr)
        error = "cannot load the regular font " + regular.getFullPathName();
    else if (fonts.bold == nullptr)
        error = "cannot load the bold font " + bold.getFullPathName();

    return error.isEmpty();
}

// The icon at the sizes desktops ask for, as PNG files and as one ICO; the
// setup program's pictures as BMP.
int writeInstallerArtwork (const juce::File& iconFolder, const juce::File& pictureFolder, const artwork::Fonts& fonts)
{
    std::vector<juce::Image> icoSizes;

    for (const auto size : { 16, 24, 32, 48, 64, 128, 256 })
    {
        const auto icon = artwork::renderIcon (size);
        const auto file = iconFolder.getChildFile ("brumora-" + juce::String (size) + ".png");

        if (! artwork::writePng (icon, file))
            return fail ("cannot write " + file.getFullPathName());

        if (size != 128)
            icoSizes.push_back (icon);
    }

    const auto ico = iconFolder.getChildFile ("brumora.ico");
    const auto wizard = pictureFolder.getChildFile ("wizard.bmp");
    const auto header = pictureFolder.getChildFile ("header.bmp");

    if (! artwork::writeIco (icoSizes, ico))
        return fail ("cannot write " + ico.getFullPathName());

    if (! artwork::writeBmp (artwork::renderWizardPicture (fonts), wizard))
        return fail ("cannot write " + wizard.getFullPathName());

    if (! artwork::writeBmp (artwork::renderHeaderPicture (fonts), header))
        return fail ("cannot write " + header.getFullPathName());

    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    artwork::Fonts fonts;
    juce::String error;

    if (argc == 6 && juce::String (argv[1]) == "--installer")
    {
        if (! loadFonts (fonts, cwd.getChildFile (argv[4]), cwd.getChildFile (argv[5]), error))
            return fail (error);

        return writeInstallerArtwork (cwd.getChildFile (argv[2]), cwd.getChildFile (argv[3]), fonts);
    }

    // An optional "--scale N" first renders the design at N times its size.
    auto scale = 1;

    if (argc > 2 && juce::String (argv[1]) == "--scale")
    {
        scale = juce::String (argv[2]).getIntValue();
        argc -= 2;
        argv += 2;
    }

    if ((argc != 4 && argc != 5) || scale < 1 || scale > 4)
    {
        std::cerr << "usage: BrumoraArtwork [--scale 1-4] <output.png> <regular.ttf> <bold.ttf> [preview.png]\n"
                     "       BrumoraArtwork --installer <icon folder> <setup pictures folder> <regular.ttf> <bold.ttf>"
                  << std::endl;
        return 2;
    }

    if (! loadFonts (fonts, cwd.getChildFile (argv[2]), cwd.getChildFile (argv[3]), error))
        return fail (error);

    const auto output = cwd.getChildFile (argv[1]);
    const auto background = artwork::renderBackground (fonts, scale);

    if (! artwork::writePng (background, output))
        return fail ("cannot write " + output.getFullPathName());

    if (argc == 5 && scale == 1)
    {
        const auto preview = cwd.getChildFile (argv[4]);

        if (! artwork::writePng (artwork::renderPreview (background, fonts), preview))
            return fail ("cannot write " + preview.getFullPathName());
    }

    return 0;
}
