// Large lettering from the program's 8x8 font: glyphs scaled up with their
// stair-steps smoothed into 45-degree edges, as a coverage mask over the
// canvas that the pictures then fill, outline and shade as they like.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/pictures/canvas.h"

namespace pictures {

inline constexpr int kGlyphPixels = 8;

// One flag per canvas pixel.
struct Mask {
  std::vector<uint8_t> cells = std::vector<uint8_t>(kWidth * kHeight, 0);
  bool at(int x, int y) const { return Canvas::Contains(x, y) && cells[y * kWidth + x] != 0; }
  void set(int x, int y) {
    if (Canvas::Contains(x, y)) cells[y * kWidth + x] = 1;
  }
};

// Width of a line of text in canvas pixels at `scale` canvas pixels per font
// pixel. Glyphs are set proportionally: each spans its own ink, one font
// pixel apart, a space four font pixels.
int TextWidth(std::string_view text, int scale);

// Adds `text` with the left edge of its first glyph's ink at x and the top
// of its glyph cells at y.
void AddText(Mask& mask, std::string_view text, int x, int y, int scale);

// Adds `text` centred across the canvas, the top of its glyph cells at y.
void AddCentredText(Mask& mask, std::string_view text, int y, int scale);

// The mask grown by `radius` pixels all round (near-round, by chamfer distance).
Mask Grown(const Mask& mask, int radius);

// The mask moved by (dx, dy).
Mask Shifted(const Mask& mask, int dx, int dy);

// How covered pixels are painted: a vertical ramp of indices over the glyph
// cells' height (optionally broken in two, like chrome reflecting a horizon),
// a highlight along upper edges, an outline and a drop shadow. A negative
// index leaves that part out.
struct LetterStyle {
  int fill_top = 0;
  int fill_bottom = 0;
  int split_percent = 0;  // with split_top and split_bottom: from here down, a second ramp
  int split_top = 0;
  int split_bottom = 0;
  int highlight = -1;
  int outline = -1;
  int outline_width = 0;
  int shadow = -1;
  int shadow_dx = 0;
  int shadow_dy = 0;
};

// Paints the letters of `mask`, whose glyph cells span rows top..top+height-1:
// shadow first, then outline, then the letters themselves.
void PaintLetters(Canvas& canvas, const Mask& mask, int top, int height, const LetterStyle& style);

// Every pixel PaintLetters paints for `mask` in `style`: the letters, their
// outline and their shadow.
Mask PaintedArea(const Mask& mask, const LetterStyle& style);

}  // namespace pictures
