/*
 * Binds each output file name to the function that draws it; main walks this table in order,
 * drawing and writing one picture at a time.
 */
#include <array>

#include "tools/pictures/pictures.h"

namespace pictures {

namespace {

constexpr std::array<PictureEntry, 14> kPictures = {{
    {"opener.pcx", DrawOpener},
    {"splash.pcx", DrawSplash},
    {"backdrop.pcx", DrawBackdrop},
    {"slide1.pcx", DrawPlasmaSlide},
    {"slide2.pcx", DrawTunnelSlide},
    {"slide3.pcx", DrawLandscapeSlide},
    {"slide4.pcx", DrawFractalSlide},
    {"slide5.pcx", DrawChargeSpiralsSlide},
    {"slide6.pcx", DrawSpheresSlide},
    {"slide7.pcx", DrawMetaballsSlide},
    {"slide8.pcx", DrawGalaxySlide},
    {"ending1.pcx", DrawCreditsCard},
    {"ending2.pcx", DrawGroupCard},
    {"ending3.pcx", DrawTheEndCard},
}};

}  // namespace

// The span views a static array, so it stays valid throughout the run.
std::span<const PictureEntry> AllPictures() {
  return kPictures;
}

}  // namespace pictures
