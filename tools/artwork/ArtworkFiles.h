#pragma once

// The files the artwork is written to: PNG for the window and the desktops,
// ICO for Windows programs, 24-bit BMP for the setup program's pictures.
// Each writes the same bytes for the same pixels.

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace artwork
{
bool writePng (const juce::Image& image, const juce::File& file);

// One icon of several square sizes: up to 48 px as 32-bit bitmaps with their
// mask (what every Windows version and tool reads), larger ones as PNG.
bool writeIco (const std::vector<juce::Image>& sizes, const juce::File& file);

// Opaque, bottom-up, 24 bits per pixel: what the setup program's pages show.
bool writeBmp (const juce::Image& image, const juce::File& file);
} // namespace artwork
