#include "platform/player/viewer_line_render.h"

#include <algorithm>

#include "platform/pc/display_render.h"
#include "platform/pc/rom_font.h"

namespace {
constexpr int kGlyphSize = 8;
// Font pixels of band around the text: above and below it, and before it.
constexpr int kBandMargin = 2;
constexpr int kTextIndent = 4;
constexpr int kPictureRowsPerFontPixel = 200;
constexpr uint8_t kBandAlpha = 176;  // of 255: the picture shows through a little
constexpr uint8_t kOpaque = 255;
}  // namespace

int ViewerLineScale(int picture_height) {
  return std::max(1, picture_height / kPictureRowsPerFontPixel);
}

RgbaImage RenderViewerLine(std::string_view cp437, int width, int scale) {
  RgbaImage band;
  band.width = std::max(width, 0);
  band.height = (kGlyphSize + 2 * kBandMargin) * scale;
  band.pixels.assign(static_cast<size_t>(band.width) * band.height * 4, 0);
  for (size_t i = 3; i < band.pixels.size(); i += 4)
    band.pixels[i] = kBandAlpha;
  const int top = kBandMargin * scale;
  for (size_t n = 0; n < cp437.size(); ++n) {
    const uint8_t* glyph = &kRomFont[static_cast<uint8_t>(cp437[n]) * kFontGlyphBytes];
    const int left = (kTextIndent + static_cast<int>(n) * kGlyphSize) * scale;
    for (int row = 0; row < kGlyphSize * scale; ++row) {
      const uint8_t bits = glyph[row / scale];
      for (int column = 0; column < kGlyphSize * scale; ++column) {
        const int x = left + column;
        if (x >= band.width) break;
        if ((bits & (0x80 >> (column / scale))) == 0) continue;
        uint8_t* pixel = &band.pixels[(static_cast<size_t>(top + row) * band.width + x) * 4];
        pixel[0] = kTextInk[0];
        pixel[1] = kTextInk[1];
        pixel[2] = kTextInk[2];
        pixel[3] = kOpaque;
      }
    }
  }
  return band;
}
