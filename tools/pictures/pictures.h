// The show's fourteen pictures, each drawn from nothing by its own function.
#pragma once

#include <span>

#include "tools/pictures/canvas.h"
#include "tools/pictures/lettering.h"

namespace pictures {

// Title cards: the first is held on screen, the second is seen through the
// dissolves (its index gradients cycle through every palette in turn).
Picture DrawOpener();
Picture DrawSplash();
// Every pixel of the opener that its lettering paints (letters, outlines,
// shadows), so that a part of the picture can be cut free of letters.
Mask OpenerLettering();

// Behind the wireframe object, the fires and the closing credits text.
Picture DrawBackdrop();

// The slideshow, each seen through colour cycling of its cyclic palette.
Picture DrawPlasmaSlide();
Picture DrawTunnelSlide();
Picture DrawLandscapeSlide();
Picture DrawFractalSlide();
Picture DrawChargeSpiralsSlide();
Picture DrawSpheresSlide();
Picture DrawMetaballsSlide();
Picture DrawGalaxySlide();  // the last: the mock prompt is typed over it

// Credits cards, each faded out as soon as it is shown.
Picture DrawCreditsCard();
Picture DrawGroupCard();
Picture DrawTheEndCard();

struct PictureEntry {
  const char* file_name;  // lower case, inside gfxdata/
  Picture (*draw)();
};

// All fourteen, in the order the show first uses them.
std::span<const PictureEntry> AllPictures();

}  // namespace pictures
