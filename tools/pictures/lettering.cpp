#include "tools/pictures/lettering.h"

#include <algorithm>
#include <cstdlib>

#include "platform/pc/rom_font.h"
#include "tools/pictures/fixed_math.h"

namespace pictures {

namespace {

constexpr int kSub = 256;  // positions inside a font pixel, in 1/256
constexpr int kHalf = kSub / 2;

constexpr int kSpaceColumns = 4;  // a glyph without ink (the space) advances this many font pixels
constexpr int kGapColumns = 1;    // font pixels between one glyph's ink and the next one's

// The font pixels of one line of text, 8 rows high, set proportionally:
// each glyph takes only the columns its ink spans, plus a gap, so that
// narrow letters such as 'i' do not leave holes at large sizes.
class LineBits {
 public:
  explicit LineBits(std::string_view text) {
    struct Placed {
      int glyph;
      int shift;  // line column minus glyph column
    };
    std::vector<Placed> placed;
    for (const char ch : text) {
      const int glyph = static_cast<unsigned char>(ch);
      uint8_t ink = 0;
      for (int row = 0; row < kGlyphPixels; ++row)
        ink |= kRomFont[glyph * kFontGlyphBytes + row];
      if (!placed.empty()) width_ += kGapColumns;
      if (ink == 0) {
        width_ += kSpaceColumns;
        continue;
      }
      int first = 0;
      while (!(ink & (0x80 >> first)))
        ++first;
      int last = kGlyphPixels - 1;
      while (!(ink & (0x80 >> last)))
        --last;
      placed.push_back({glyph, width_ - first});
      width_ += last - first + 1;
    }
    bits_.assign(width_ * kGlyphPixels, 0);
    for (const Placed& p : placed) {
      for (int row = 0; row < kGlyphPixels; ++row) {
        const uint8_t pattern = kRomFont[p.glyph * kFontGlyphBytes + row];
        for (int col = 0; col < kGlyphPixels; ++col) {
          if (!(pattern & (0x80 >> col))) continue;
          bits_[row * width_ + col + p.shift] = 1;
        }
      }
    }
  }
  int width() const { return width_; }
  bool at(int x, int y) const {
    return x >= 0 && x < width_ && y >= 0 && y < kGlyphPixels && bits_[y * width_ + x] != 0;
  }

 private:
  int width_ = 0;
  std::vector<uint8_t> bits_;
};

// Whether the point (fx, fy) inside font pixel (cx, cy), in 1/256 of a pixel,
// is ink. Each pixel's corner triangle beyond the line between its edge
// midpoints follows the neighbours: an empty pixel between two inked ones
// that meet at that corner fills it, and an inked pixel standing alone
// towards that corner loses it. Stair-steps become 45-degree edges.
bool Inked(const LineBits& bits, int cx, int cy, int fx, int fy) {
  const bool centre = bits.at(cx, cy);
  const int dx = fx < kHalf ? -1 : 1;
  const int dy = fy < kHalf ? -1 : 1;
  const int corner_distance = std::abs(fx - kHalf) + std::abs(fy - kHalf);
  if (corner_distance <= kHalf) return centre;
  const bool side = bits.at(cx + dx, cy);
  const bool above_below = bits.at(cx, cy + dy);
  const bool diagonal = bits.at(cx + dx, cy + dy);
  if (!centre) return side && above_below;
  return side || above_below || diagonal;
}

// Chamfer distance (3 per step along a row or column, 4 per diagonal step)
// of every pixel from the nearest pixel whose coverage differs: 3 on both
// sides of an edge, growing further in or out.
constexpr int kChamferStep = 3;

std::vector<int> EdgeDistance(const Mask& mask) {
  constexpr int kDiagonal = 4;
  constexpr int kFar = 1 << 20;
  std::vector<int> distance(kWidth * kHeight, kFar);
  auto covered = [&](int x, int y) { return mask.cells[y * kWidth + x] != 0; };
  // Pixels with a neighbour of the other kind lie on the edge.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool c = covered(x, y);
      const bool edge =
          (x > 0 && covered(x - 1, y) != c) || (x + 1 < kWidth && covered(x + 1, y) != c) ||
          (y > 0 && covered(x, y - 1) != c) || (y + 1 < kHeight && covered(x, y + 1) != c);
      if (edge) distance[y * kWidth + x] = kChamferStep;
    }
  }
  auto relax = [&](int x, int y, int nx, int ny, int step) {
    if (!Canvas::Contains(nx, ny) || covered(nx, ny) != covered(x, y)) return;
    distance[y * kWidth + x] =
        std::min(distance[y * kWidth + x], distance[ny * kWidth + nx] + step);
  };
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      relax(x, y, x - 1, y, kChamferStep);
      relax(x, y, x, y - 1, kChamferStep);
      relax(x, y, x - 1, y - 1, kDiagonal);
      relax(x, y, x + 1, y - 1, kDiagonal);
    }
  }
  for (int y = kHeight - 1; y >= 0; --y) {
    for (int x = kWidth - 1; x >= 0; --x) {
      relax(x, y, x + 1, y, kChamferStep);
      relax(x, y, x, y + 1, kChamferStep);
      relax(x, y, x + 1, y + 1, kDiagonal);
      relax(x, y, x - 1, y + 1, kDiagonal);
    }
  }
  return distance;
}

}  // namespace

int TextWidth(std::string_view text, int scale) {
  return LineBits(text).width() * scale;
}

void AddText(Mask& mask, std::string_view text, int x, int y, int scale) {
  const LineBits bits(text);
  for (int oy = 0; oy < kGlyphPixels * scale; ++oy) {
    const int cy = oy / scale;
    const int fy = (2 * (oy % scale) + 1) * kHalf / scale;
    for (int ox = 0; ox < bits.width() * scale; ++ox) {
      const int cx = ox / scale;
      const int fx = (2 * (ox % scale) + 1) * kHalf / scale;
      if (Inked(bits, cx, cy, fx, fy)) mask.set(x + ox, y + oy);
    }
  }
}

void AddCentredText(Mask& mask, std::string_view text, int y, int scale) {
  AddText(mask, text, (kWidth - TextWidth(text, scale)) / 2, y, scale);
}

Mask Grown(const Mask& mask, int radius) {
  const std::vector<int> distance = EdgeDistance(mask);
  Mask grown = mask;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    if (distance[i] <= radius * kChamferStep) grown.cells[i] = 1;
  }
  return grown;
}

Mask Shifted(const Mask& mask, int dx, int dy) {
  Mask moved;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (mask.at(x, y)) moved.set(x + dx, y + dy);
    }
  }
  return moved;
}

namespace {
// The letters with their outline, as the style draws it.
Mask OutlinedMask(const Mask& mask, const LetterStyle& style) {
  return style.outline >= 0 ? Grown(mask, style.outline_width) : mask;
}

Mask ShadowMask(const Mask& mask, const LetterStyle& style) {
  return Shifted(OutlinedMask(mask, style), style.shadow_dx, style.shadow_dy);
}
}  // namespace

Mask PaintedArea(const Mask& mask, const LetterStyle& style) {
  Mask painted = OutlinedMask(mask, style);
  if (style.shadow >= 0) {
    const Mask shadow = ShadowMask(mask, style);
    for (int i = 0; i < kWidth * kHeight; ++i)
      painted.cells[i] |= shadow.cells[i];
  }
  return painted;
}

void PaintLetters(Canvas& canvas, const Mask& mask, int top, int height, const LetterStyle& style) {
  if (style.shadow >= 0) {
    const Mask shadow = ShadowMask(mask, style);
    for (int i = 0; i < kWidth * kHeight; ++i) {
      if (shadow.cells[i]) canvas.set(i % kWidth, i / kWidth, style.shadow);
    }
  }
  if (style.outline >= 0) {
    const Mask outline = OutlinedMask(mask, style);
    for (int i = 0; i < kWidth * kHeight; ++i) {
      if (outline.cells[i]) canvas.set(i % kWidth, i / kWidth, style.outline);
    }
  }
  const int split_row = top + height * style.split_percent / 100;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (!mask.at(x, y)) continue;
      int index;
      if (style.split_percent > 0 && y >= split_row) {
        const int span = std::max(1, top + height - 1 - split_row);
        index = style.split_top + (style.split_bottom - style.split_top) * (y - split_row) / span;
      } else {
        const int rows = style.split_percent > 0 ? split_row - top : height;
        const int span = std::max(1, rows - 1);
        index =
            style.fill_top + (style.fill_bottom - style.fill_top) * Clamp(y - top, 0, span) / span;
      }
      if (style.highlight >= 0 && !mask.at(x, y - 1)) index = style.highlight;
      canvas.set(x, y, index);
    }
  }
}

}  // namespace pictures
