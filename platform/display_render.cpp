#include "platform/display_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/rom_font.h"

namespace {
RgbImage RenderGraphics(const DisplayState& display) {
  RgbImage image{kVideoWidth, kVideoHeight, std::vector<uint8_t>(kVideoMemoryBytes * 3)};
  uint8_t colours[kDacEntries][3];
  for (int i = 0; i < kDacEntries; ++i) {
    for (int c = 0; c < 3; ++c)
      colours[i][c] = ExpandDacComponent(display.dac[i][c]);
  }
  for (int i = 0; i < kVideoMemoryBytes; ++i) {
    const uint8_t* colour = colours[display.video_memory[i]];
    std::copy(colour, colour + 3, &image.pixels[i * 3]);
  }
  return image;
}

void InkPixel(RgbImage& image, int x, int y) {
  std::copy(kTextInk, kTextInk + 3, &image.pixels[(y * image.width + x) * 3]);
}

RgbImage RenderText(const TextScreenState& text) {
  RgbImage image{kTextPixelWidth, kTextPixelHeight,
                 std::vector<uint8_t>(kTextPixelWidth * kTextPixelHeight * 3, 0)};
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const uint8_t* glyph = &kRomFont[text.chars[row][column] * kFontGlyphBytes];
      for (int line = 0; line < kTextCellHeight; ++line) {
        const uint8_t bits = glyph[line / 2];
        for (int bit = 0; bit < kTextCellWidth; ++bit) {
          if (bits & (0x80 >> bit)) {
            InkPixel(image, column * kTextCellWidth + bit, row * kTextCellHeight + line);
          }
        }
      }
    }
  }
  if (text.cursor_row >= 0 && text.cursor_row < kTextRows) {
    for (int line = kCursorFirstLine; line < kTextCellHeight; ++line) {
      for (int bit = 0; bit < kTextCellWidth; ++bit) {
        InkPixel(image, text.cursor_column * kTextCellWidth + bit,
                 text.cursor_row * kTextCellHeight + line);
      }
    }
  }
  return image;
}
}  // namespace

RgbImage RenderDisplay(const DisplayState& display) {
  return display.mode == kModeGraphics ? RenderGraphics(display) : RenderText(display.text);
}

namespace {
// One output coordinate's two source samples and the weight (of 256) of the second.
struct LinearTap {
  int first, second;
  int weight;
};

// The taps from `big_size` enlarged pixels (each source pixel `factor` times)
// onto `size` output pixels, sampling at pixel centres.
std::vector<LinearTap> LinearTaps(int source_size, int factor, int size) {
  constexpr int kWeightOne = 256;
  const int big_size = source_size * factor;
  std::vector<LinearTap> taps(size);
  for (int i = 0; i < size; ++i) {
    const double at = (i + 0.5) * big_size / size - 0.5;
    const int big0 = static_cast<int>(std::floor(at));
    const int weight = static_cast<int>(std::lround((at - big0) * kWeightOne));
    const int first = std::clamp(big0, 0, big_size - 1) / factor;
    const int second = std::clamp(big0 + 1, 0, big_size - 1) / factor;
    taps[i] = {first, second, weight};
  }
  return taps;
}
}  // namespace

RgbImage ScaleToAspect(const RgbImage& source, int width, int height) {
  // Whole factor first: the smallest that makes the enlarged picture at least
  // as large as the target both ways. The enlarged picture is never built: its
  // pixel (bx, by) is source pixel (bx / factor, by / factor).
  int factor = 1;
  while (source.width * factor < width || source.height * factor < height)
    ++factor;
  const std::vector<LinearTap> columns = LinearTaps(source.width, factor, width);
  const std::vector<LinearTap> rows = LinearTaps(source.height, factor, height);

  // The filter is separable: each source row is filtered across once, kept
  // unrounded (at most 255 * 256, 16 bits), and every output row blends two
  // of those rows. The sums are the same as filtering each pixel both ways.
  const size_t across_row = static_cast<size_t>(width) * 3;
  std::vector<uint16_t> across(across_row * source.height);
  for (int y = 0; y < source.height; ++y) {
    const uint8_t* in = &source.pixels[static_cast<size_t>(y) * source.width * 3];
    uint16_t* out = &across[y * across_row];
    for (const LinearTap& column : columns) {
      for (int c = 0; c < 3; ++c) {
        *out++ = static_cast<uint16_t>(in[column.first * 3 + c] * (256 - column.weight) +
                                       in[column.second * 3 + c] * column.weight);
      }
    }
  }

  RgbImage scaled{width, height, std::vector<uint8_t>(across_row * height)};
  uint8_t* out = scaled.pixels.data();
  for (const LinearTap& row : rows) {
    const uint16_t* top = &across[row.first * across_row];
    const uint16_t* bottom = &across[row.second * across_row];
    const uint32_t top_weight = 256 - row.weight, bottom_weight = row.weight;
    const auto blend = [&](uint32_t a, uint32_t b) {
      return static_cast<uint8_t>((a * top_weight + b * bottom_weight + 32768) >> 16);
    };
    // Blocks of a fixed size in local arrays, which nothing else can alias,
    // are what compilers turn into vector code at -O2.
    constexpr size_t kBlock = 16;
    size_t i = 0;
    for (; i + kBlock <= across_row; i += kBlock) {
      uint16_t a[kBlock], b[kBlock];
      uint8_t blended[kBlock];
      std::memcpy(a, top + i, sizeof a);
      std::memcpy(b, bottom + i, sizeof b);
      for (size_t k = 0; k < kBlock; ++k)
        blended[k] = blend(a[k], b[k]);
      std::memcpy(out + i, blended, sizeof blended);
    }
    for (; i < across_row; ++i)
      out[i] = blend(top[i], bottom[i]);
    out += across_row;
  }
  return scaled;
}
