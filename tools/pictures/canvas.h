// A 320x200 picture of palette indices, the size of the show's screen, with
// the few drawing helpers the pictures share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tools/pictures/fixed_math.h"
#include "tools/pictures/palettes.h"

namespace pictures {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 200;

// On a 4:3 screen a mode 13h pixel is 1.2 times as tall as it is wide:
// vertical offsets are stretched by this ratio wherever something must look round.
inline constexpr int kAspectNum = 6;
inline constexpr int kAspectDen = 5;

// Length of the offset (dx, dy) in pixels as it looks on screen, measured in
// pixel widths, in 1/256 of a pixel.
inline int ScreenDistance(int64_t dx, int64_t dy) {
  const int64_t x = dx * kAspectDen;
  const int64_t y = dy * kAspectNum;
  return static_cast<int>(ISqrt((x * x + y * y) << 16) / kAspectDen);
}

// An index field value rounded down to a multiple of `step` (a power of two)
// and wrapped into 0..255. Fewer levels make longer runs, which keeps a busy
// field small enough to load; in a smooth palette the steps hardly show.
inline int Posterised(int index, int step) {
  return index & ~(step - 1) & 0xFF;
}

class Canvas {
 public:
  Canvas() : pixels_(kWidth * kHeight, 0) {}

  static bool Contains(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }

  uint8_t at(int x, int y) const { return pixels_[y * kWidth + x]; }
  void set(int x, int y, int index) { pixels_[y * kWidth + x] = static_cast<uint8_t>(index); }

  // Like set(), but ignores points off the canvas.
  void Plot(int x, int y, int index) {
    if (Contains(x, y)) set(x, y, index);
  }

  void Fill(int index) { std::fill(pixels_.begin(), pixels_.end(), static_cast<uint8_t>(index)); }

  void FillRect(int x0, int y0, int x1, int y1, int index) {
    for (int y = std::max(y0, 0); y < std::min(y1, kHeight); ++y) {
      for (int x = std::max(x0, 0); x < std::min(x1, kWidth); ++x)
        set(x, y, index);
    }
  }

  // Row-major, kWidth pixels per row, row 0 at the top.
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  std::vector<uint8_t> pixels_;
};

// A finished picture: what one PCX file holds.
struct Picture {
  Canvas canvas;
  Palette palette{};
};

}  // namespace pictures
