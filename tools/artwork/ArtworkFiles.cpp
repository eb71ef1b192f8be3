/*
 * Encodes images as PNG, ICO and 24-bit BMP files. Each writer assembles the whole file in a
 * memory stream and hands it to one helper, which creates the parent directory and replaces the
 * file, returning false if either step fails. ICO entries reuse the PNG encoder for large sizes
 * and a hand-written bitmap-with-mask layout for small ones.
 */
#include "ArtworkFiles.h"

namespace artwork
{
namespace
{
bool replaceWith (const juce::MemoryBlock& data, const juce::File& file)
{
    // The && stops before writing when the directory cannot be created.
    return file.getParentDirectory().createDirectory() && file.replaceWithData (data.getData(), data.getSize());
}

juce::MemoryBlock pngData (const juce::Image& image)
{
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat png;
    png.writeImageToStream (image, stream);
    return stream.getMemoryBlock();
}

// A 32-bit bitmap as an icon stores it: the header with twice the height (the
// colour rows, then the 1-bit mask), rows bottom-up, BGRA unpremultiplied.
juce::MemoryBlock iconBitmapData (const juce::Image& image)
{
    // Only the width is read, so the image is taken to be square.
    const auto size = image.getWidth();
    // Mask rows hold one bit per pixel padded to four bytes: 16 px gives 4 bytes, 48 px gives 8.
    const auto maskRowBytes = ((size + 31) / 32) * 4;
    juce::MemoryOutputStream out;
    out.writeInt (40);
    out.writeInt (size);
    // Doubled height counts the colour rows and the mask rows that follow them.
    out.writeInt (size * 2);
    out.writeShort (1);
    out.writeShort (32);
    out.writeInt (0);
    // Image byte count, e.g. for 16 px: 16*16*4 + 4*16 = 1088.
    out.writeInt (size * size * 4 + maskRowBytes * size);
    out.writeInt (0);
    out.writeInt (0);
    out.writeInt (0);
    out.writeInt (0);

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    for (int y = size - 1; y >= 0; --y)
    {
        for (int x = 0; x < size; ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            out.writeByte ((char) c.getBlue());
            out.writeByte ((char) c.getGreen());
            out.writeByte ((char) c.getRed());
            out.writeByte ((char) c.getAlpha());
        }
    }

    // The mask: set where the icon is fully transparent.
    for (int y = size - 1; y >= 0; --y)
    {
        std::vector<juce::uint8> row ((size_t) maskRowBytes, 0);

        for (int x = 0; x < size; ++x)
            if (pixels.getPixelColour (x, y).getAlpha() == 0)
                row[(size_t) (x / 8)] |= (juce::uint8) (0x80 >> (x % 8));

        out.write (row.data(), row.size());
    }

    return out.getMemoryBlock();
}
} // namespace

bool writePng (const juce::Image& image, const juce::File& file)
{
    return replaceWith (pngData (image), file);
}

bool writeIco (const std::vector<juce::Image>& sizes, const juce::File& file)
{
    std::vector<juce::MemoryBlock> entries;

    for (const auto& image : sizes)
        entries.push_back (image.getWidth() > 48 ? pngData (image) : iconBitmapData (image));

    juce::MemoryOutputStream out;
    // Reserved zero, then type 1 for an icon, then the number of images.
    out.writeShort (0);
    out.writeShort (1);
    out.writeShort ((short) sizes.size());
    // Image data starts after the 6-byte header and one 16-byte directory entry per image: three
    // sizes put the first image at 54.
    auto offset = 6 + 16 * (int) sizes.size();

    for (size_t i = 0; i < sizes.size(); ++i)
    {
        const auto size = sizes[i].getWidth();
        // A byte cannot hold 256, so 0 stands for it in width and height.
        out.writeByte ((char) (size >= 256 ? 0 : size));
        out.writeByte ((char) (size >= 256 ? 0 : size));
        // No palette and a reserved zero, then one plane at 32 bits per pixel.
        out.writeByte (0);
        out.writeByte (0);
        out.writeShort (1);
        out.writeShort (32);
        out.writeInt ((int) entries[i].getSize());
        out.writeInt (offset);
        offset += (int) entries[i].getSize();
    }

    for (const auto& entry : entries)
        out.write (entry.getData(), entry.getSize());

    return replaceWith (out.getMemoryBlock(), file);
}

bool writeBmp (const juce::Image& image, const juce::File& file)
{
    const auto width = image.getWidth();
    const auto height = image.getHeight();
    // Each row of 3-byte pixels is padded to a multiple of four: width 5 gives 15 bytes, padded to
    // 16.
    const auto rowBytes = ((width * 3 + 3) / 4) * 4;
    const auto pixelBytes = rowBytes * height;

    juce::MemoryOutputStream out;
    out.writeByte ('B');
    out.writeByte ('M');
    // The total is the 14-byte file header, the 40-byte info header and the pixel rows; the later
    // 14 + 40 is where the pixels start.
    out.writeInt (14 + 40 + pixelBytes);
    out.writeInt (0);
    out.writeInt (14 + 40);
    out.writeInt (40);
    out.writeInt (width);
    // A positive height tells readers the rows are stored bottom-up, as the loop below writes
    // them.
    out.writeInt (height);
    out.writeShort (1);
    out.writeShort (24);
    out.writeInt (0);
    out.writeInt (pixelBytes);
    out.writeInt (2835); // 72 dpi
    out.writeInt (2835);
    out.writeInt (0);
    out.writeInt (0);

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    for (int y = height - 1; y >= 0; --y)
    {
        std::vector<juce::uint8> row ((size_t) rowBytes, 0);

        for (int x = 0; x < width; ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            // Pixels are written blue, green, red, and alpha is dropped, so transparent areas come
            // out in whatever colour they hold.
            row[(size_t) (x * 3)] = c.getBlue();
            row[(size_t) (x * 3 + 1)] = c.getGreen();
            row[(size_t) (x * 3 + 2)] = c.getRed();
        }

        out.write (row.data(), row.size());
    }

    return replaceWith (out.getMemoryBlock(), file);
}
} // namespace artwork
