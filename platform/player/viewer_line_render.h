// The viewer's one-line display as the window draws it over the bottom of the
// picture: the program's own 8x8 font, light grey on a translucent black
// band. It is drawn by the presenter, over what the display shows, and never
// into video memory, so shots and videos stay exact.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row-major, red, green, blue, alpha
};

// The glyphs' size for a picture `picture_height` pixels high: a font pixel
// for each 200th of it, as on the PC's own screen, and at least one.
int ViewerLineScale(int picture_height);

// The band with `cp437` in it, `width` pixels wide, the font at `scale`.
RgbaImage RenderViewerLine(std::string_view cp437, int width, int scale);
