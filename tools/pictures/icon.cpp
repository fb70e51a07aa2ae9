#include "tools/pictures/icon.h"

#include <algorithm>
#include <cstdint>

namespace pictures {

namespace {
constexpr int kChannels = 3;

// The overlap of [a0, a1) and [b0, b1).
int64_t Overlap(int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
  return std::max<int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}
}  // namespace

RgbImage IconOf(const Picture& picture, PictureArea area, int size) {
  RgbImage icon;
  icon.width = icon.height = size;
  icon.pixels.resize(static_cast<size_t>(size) * size * kChannels);
  // On a common grid: an area pixel spans `size` steps, an icon pixel
  // area.width (across) or area.height (down) steps, so every overlap is whole.
  const int64_t total = static_cast<int64_t>(area.width) * area.height;
  for (int iy = 0; iy < size; ++iy) {
    const int64_t top = static_cast<int64_t>(iy) * area.height;
    const int64_t bottom = top + area.height;
    for (int ix = 0; ix < size; ++ix) {
      const int64_t left = static_cast<int64_t>(ix) * area.width;
      const int64_t right = left + area.width;
      int64_t sum[kChannels] = {};
      for (int py = static_cast<int>(top / size); py * int64_t{size} < bottom; ++py) {
        const int64_t down = Overlap(top, bottom, int64_t{py} * size, int64_t{py + 1} * size);
        for (int px = static_cast<int>(left / size); px * int64_t{size} < right; ++px) {
          const int64_t weight =
              down * Overlap(left, right, int64_t{px} * size, int64_t{px + 1} * size);
          const Rgb colour = picture.palette[picture.canvas.at(area.x + px, area.y + py)];
          sum[0] += weight * colour.r;
          sum[1] += weight * colour.g;
          sum[2] += weight * colour.b;
        }
      }
      uint8_t* out = &icon.pixels[(static_cast<size_t>(iy) * size + ix) * kChannels];
      for (int c = 0; c < kChannels; ++c)
        out[c] = static_cast<uint8_t>((sum[c] + total / 2) / total);
    }
  }
  return icon;
}

}  // namespace pictures
