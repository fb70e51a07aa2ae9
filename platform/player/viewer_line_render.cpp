/*
 * Draws the viewer's line into an RGB picture: it darkens a band across the full width at the top
 * or bottom, then sets the text over it in the ROM font. Sizes are given for a picture kVideoWidth
 * wide and multiplied by a whole scale for larger ones. The picture is changed in place, so it
 * must be a fresh copy each time: a second call would darken the band again.
 */
#include "platform/player/viewer_line_render.h"

#include <algorithm>

#include "platform/pc/display_state.h"
#include "platform/pc/rom_font.h"

namespace {
constexpr int kGlyphSize = 8;
// Picture pixels of band above and below the glyphs, and before the first.
constexpr int kBandMargin = (kViewerLineBandRows - kGlyphSize) / 2;
constexpr int kTextIndent = 4;
// In a picture at least kVideoWidth wide this holds at every scale, which is why the glyph loop
// checks rows but not columns.
static_assert(kTextIndent + kViewerLineColumns * kGlyphSize <= kVideoWidth,
              "the line's room is within the picture");
constexpr int kBandAlpha = 176;  // of 255: the picture shows through a little
constexpr int kOpaque = 255;
}  // namespace

ViewerLinePlace ViewerLinePlaceAt(TimeUnits shown, const ShowTimeline& timeline) {
  if (timeline.scenes.empty()) return ViewerLinePlace::kBottom;
  // Exactly at the last scene's start the line is still at the bottom; it moves to the top just
  // after.
  return shown > timeline.LastSceneStart() ? ViewerLinePlace::kTop : ViewerLinePlace::kBottom;
}

void DrawViewerLine(const ViewerLineView& line, RgbImage& picture) {
  if (line.text.empty() || picture.width <= 0) return;
  // Picture pixels for each font pixel: 1 in mode 13h, 2 on the text screen.
  const int scale = std::max(1, picture.width / kVideoWidth);
  // A picture lower than the band is darkened whole, with no row outside it.
  const int band_height = std::min(kViewerLineBandRows * scale, picture.height);
  const int band_top = line.place == ViewerLinePlace::kTop ? 0 : picture.height - band_height;
  for (int y = band_top; y < band_top + band_height; ++y) {
    uint8_t* row = &picture.pixels[static_cast<size_t>(y) * picture.width * 3];
    // Keeps 79 parts of 255, and half the divisor rounds to the nearest: 255 becomes 79, and 100
    // becomes 31.
    for (int i = 0; i < picture.width * 3; ++i)
      row[i] = static_cast<uint8_t>((row[i] * (kOpaque - kBandAlpha) + kOpaque / 2) / kOpaque);
  }
  const int columns = std::min(static_cast<int>(line.text.size()), kViewerLineColumns);
  const int glyph_top = band_top + kBandMargin * scale;
  for (int n = 0; n < columns; ++n) {
    // The cast matters where char is signed: the pause sign 0xBA would otherwise be a negative
    // index.
    const uint8_t* glyph = &kRomFont[static_cast<uint8_t>(line.text[n]) * kFontGlyphBytes];
    const int left = (kTextIndent + n * kGlyphSize) * scale;
    for (int row = 0; row < kGlyphSize * scale; ++row) {
      const int y = glyph_top + row;
      if (y >= picture.height) break;
      const uint8_t bits = glyph[row / scale];
      for (int column = 0; column < kGlyphSize * scale; ++column) {
        // The highest bit is the leftmost pixel. At scale 2, columns 0 and 1 both test 0x80, so
        // each font pixel is drawn two wide.
        if ((bits & (0x80 >> (column / scale))) == 0) continue;
        uint8_t* pixel =
            &picture.pixels[(static_cast<size_t>(y) * picture.width + left + column) * 3];
        std::copy(kTextInk, kTextInk + 3, pixel);
      }
    }
  }
}
