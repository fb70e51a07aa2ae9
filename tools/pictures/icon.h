// The program's icon, cut from one of the show's own pictures: a part of it
// that looks square on the PC's 4:3 screen, averaged down (or spread up) to
// the square sizes a desktop's icon theme asks for.
#pragma once

#include "platform/pc/display_render.h"
#include "tools/pictures/canvas.h"

namespace pictures {

// A part of a picture in its pixels. It looks square when width : height is
// kAspectNum : kAspectDen (a mode 13h pixel is taller than wide).
struct PictureArea {
  int x, y, width, height;
};

// The icon's part of the show: the opener's sun over its grid, whole, between
// the name above it and the line of lettering below, so that no letter is
// cut at its edges.
inline constexpr PictureArea kIconArea = {106, 66, 108, 90};
static_assert(kIconArea.width * kAspectDen == kIconArea.height * kAspectNum,
              "the icon's area must look square on the screen");

// `area` of `picture` in its palette's colours as a `size` x `size` RGB
// picture: each icon pixel the average of the picture's pixels under it,
// weighted by how much of each it covers.
RgbImage IconOf(const Picture& picture, PictureArea area, int size);

}  // namespace pictures
