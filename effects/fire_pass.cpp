#include "effects/fire_pass.h"

#include "vga/screen_buffer.h"

namespace {
// The three sources of pixel p lie at p + 319, p + 320 and p + 321: left-below,
// below and right-below in the middle of a row; at the row ends the linear
// addressing runs into the neighbouring row, and from row 199 into the source
// row.
constexpr int kLeftBelow = kScreenWidth - 1;
constexpr int kBelow = kScreenWidth;
constexpr int kRightBelow = kScreenWidth + 1;
constexpr int kSourceCount = 3;

// The byte at linear offset q: the canvas up to 63999, the source row after it.
inline unsigned FireByte(const uint8_t* canvas, const uint8_t* source_row, int q) {
  return q < kScreenBytes ? canvas[q] : source_row[q - kScreenBytes];
}
}  // namespace

void FirePass(uint8_t* canvas, const uint8_t* source_row) {
  // Column by column, bottom up: each pixel reads what is already burnt below
  // and to the left, and the old value to the right.
  for (int x = 0; x < kScreenWidth; ++x) {
    for (int y = kScreenHeight - 1; y >= 1; --y) {
      const int p = PixelOffset(x, y);
      const unsigned sum = FireByte(canvas, source_row, p + kLeftBelow) +
                           FireByte(canvas, source_row, p + kBelow) +
                           FireByte(canvas, source_row, p + kRightBelow);
      unsigned heat = sum / kSourceCount;
      if (heat > 0) --heat;
      canvas[p] = static_cast<uint8_t>(heat);
    }
  }
}
