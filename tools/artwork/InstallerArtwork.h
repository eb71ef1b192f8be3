#pragma once

// Brumora outside its window: the icon of the programs, the setup program and
// the desktop entries, and the setup program's two pictures, drawn from the
// window's own top bar and wave screen.

#include "ArtworkDrawing.h"

namespace artwork
{
// A square icon: the glowing wave of an 808 on the dark screen. Sizes from
// 16 to 256 px, each drawn at its own size (thicker lines, fewer cycles small).
juce::Image renderIcon (int size);

// The welcome and finish pages' picture, 164 x 314.
juce::Image renderWizardPicture (const Fonts& fonts);

// The other pages' header picture, 150 x 57.
juce::Image renderHeaderPicture (const Fonts& fonts);
} // namespace artwork
