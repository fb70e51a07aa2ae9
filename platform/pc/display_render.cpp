#include "platform/pc/display_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/pc/rom_font.h"

namespace {
void RenderGraphics(const DisplayState& display, RgbImage& image) {
  image.width = kVideoWidth;
  image.height = kVideoHeight;
  image.pixels.resize(kVideoMemoryBytes * 3);
  uint8_t colours[kDacEntries][3];
  for (int i = 0; i < kDacEntries; ++i) {
    for (int c = 0; c < 3; ++c)
      colours[i][c] = ExpandDacComponent(display.dac[i][c]);
  }
  // Three plain stores a pixel: a copy call for three bytes is what some
  // compilers (Emscripten's among them) make of std::copy here, at ten times the cost.
  uint8_t* out = image.pixels.data();
  for (int i = 0; i < kVideoMemoryBytes; ++i, out += 3) {
    const uint8_t* colour = colours[display.video_memory[i]];
    out[0] = colour[0];
    out[1] = colour[1];
    out[2] = colour[2];
  }
}

void InkPixel(RgbImage& image, int x, int y) {
  uint8_t* out = &image.pixels[(y * image.width + x) * 3];
  out[0] = kTextInk[0];
  out[1] = kTextInk[1];
  out[2] = kTextInk[2];
}

void RenderText(const TextScreenState& text, RgbImage& image) {
  image.width = kTextPixelWidth;
  image.height = kTextPixelHeight;
  image.pixels.assign(kTextPixelWidth * kTextPixelHeight * 3, 0);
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
}
}  // namespace

void RenderDisplay(const DisplayState& display, RgbImage& image) {
  if (display.mode == kModeGraphics) {
    RenderGraphics(display, image);
  } else {
    RenderText(display.text, image);
  }
}

RgbImage RenderDisplay(const DisplayState& display) {
  RgbImage image;
  RenderDisplay(display, image);
  return image;
}

namespace {
// Filter weights are fractions of 256: 8 bits, so a weighted sum of two 8-bit
// values fits in 16.
constexpr int kWeightBits = 8;
constexpr int kWeightOne = 1 << kWeightBits;
constexpr int kWeightHalf = kWeightOne / 2;

// out = top * (1 - weight) + bottom * weight, byte by byte. Blocks of a fixed
// size in local arrays, which nothing else can alias, are what compilers turn
// into vector code at -O2.
void BlendRows(const uint8_t* top, const uint8_t* bottom, uint16_t bottom_weight, size_t count,
               uint8_t* out) {
  constexpr size_t kBlock = 32;
  const uint16_t top_weight = static_cast<uint16_t>(kWeightOne - bottom_weight);
  auto blend = [&](uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(
        static_cast<uint16_t>(a * top_weight + b * bottom_weight + kWeightHalf) >> kWeightBits);
  };
  size_t i = 0;
  for (; i + kBlock <= count; i += kBlock) {
    uint8_t a[kBlock], b[kBlock], blended[kBlock];
    std::memcpy(a, top + i, kBlock);
    std::memcpy(b, bottom + i, kBlock);
    for (size_t k = 0; k < kBlock; ++k)
      blended[k] = blend(a[k], b[k]);
    std::memcpy(out + i, blended, kBlock);
  }
  for (; i < count; ++i)
    out[i] = blend(top[i], bottom[i]);
}
}  // namespace

int WholeFactor(int width, int height, int target_width, int target_height) {
  // Rounded up each way; the larger of the two reaches both.
  const int across = (target_width + width - 1) / width;
  const int down = (target_height + height - 1) / height;
  return std::max({1, across, down});
}

std::vector<AspectScaler::LinearTap> AspectScaler::LinearTaps(int source_size, int factor,
                                                              int size) {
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

const RgbImage& AspectScaler::Scale(const RgbImage& source, int width, int height) {
  if (source.width != source_width_ || source.height != source_height_ || width != scaled_.width ||
      height != scaled_.height) {
    // The enlarged picture is never built: its pixel (bx, by) is source
    // pixel (bx / factor, by / factor).
    const int factor = WholeFactor(source.width, source.height, width, height);
    columns_ = LinearTaps(source.width, factor, width);
    rows_ = LinearTaps(source.height, factor, height);
    source_width_ = source.width;
    source_height_ = source.height;
    scaled_.width = width;
    scaled_.height = height;
    across_.resize(static_cast<size_t>(width) * 3 * source.height);
    scaled_.pixels.resize(static_cast<size_t>(width) * height * 3);
  }

  // The filter is separable: each source row is filtered across once, and
  // every output row blends two of those rows. Both steps round to 8 bits, so
  // the blend of two rows runs in 16-bit lanes.
  const size_t across_row = static_cast<size_t>(width) * 3;
  for (int y = 0; y < source.height; ++y) {
    const uint8_t* in = &source.pixels[static_cast<size_t>(y) * source.width * 3];
    uint8_t* out = &across_[y * across_row];
    for (const LinearTap& column : columns_) {
      const uint8_t* left = in + column.first * 3;
      const uint8_t* right = in + column.second * 3;
      if (left == right) {
        // Both samples in one enlarged pixel, as for every column of a
        // window whose width is a whole multiple of the picture's.
        std::memcpy(out, left, 3);
      } else {
        for (int c = 0; c < 3; ++c) {
          out[c] = static_cast<uint8_t>(
              (left[c] * (kWeightOne - column.weight) + right[c] * column.weight + kWeightHalf) >>
              kWeightBits);
        }
      }
      out += 3;
    }
  }

  uint8_t* out = scaled_.pixels.data();
  for (const LinearTap& row : rows_) {
    const uint8_t* top = &across_[row.first * across_row];
    const uint8_t* bottom = &across_[row.second * across_row];
    if (top == bottom) {
      std::memcpy(out, top, across_row);
    } else {
      BlendRows(top, bottom, static_cast<uint16_t>(row.weight), across_row, out);
    }
    out += across_row;
  }
  return scaled_;
}

PictureRect AspectRect(int width, int height) {
  if (width * 3 > height * 4) {
    const int w = (height * 8 + 3) / 6;  // height * 4 / 3, rounded
    return {(width - w) / 2, 0, w, height};
  }
  const int h = (width * 6 + 4) / 8;  // width * 3 / 4, rounded
  return {0, (height - h) / 2, width, h};
}

RgbImage ScaleToAspect(const RgbImage& source, int width, int height) {
  AspectScaler scaler;
  return scaler.Scale(source, width, height);
}
