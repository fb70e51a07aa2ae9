// The two data forms of the graphics layer. A screen buffer is 320 x 200
// palette indices, one byte per pixel, row-major with no gaps; pixel (x, y) is
// byte y * 320 + x. A palette is 256 entries of red, green and blue, 768 bytes.
#pragma once

#include <cstdint>

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr uint16_t kScreenBytes = kScreenWidth * kScreenHeight;  // 64000

inline constexpr int PixelOffset(int x, int y) {
  return y * kScreenWidth + x;
}

inline constexpr int kPaletteEntries = 256;
inline constexpr int kPaletteBytes = kPaletteEntries * 3;  // red, green, blue per entry
