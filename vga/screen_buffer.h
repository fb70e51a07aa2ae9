// The one picture form of the graphics layer: 320 x 200 palette indices, one
// byte per pixel, row-major with no gaps; pixel (x, y) is byte y * 320 + x.
#pragma once

#include <cstdint>

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr uint16_t kScreenBytes = kScreenWidth * kScreenHeight;  // 64000

inline constexpr int PixelOffset(int x, int y) {
  return y * kScreenWidth + x;
}
