// font-sheet OUT.png [SCALE]: draws all 256 glyphs of the program's font as a
// 16 x 16 grid into a PNG, each glyph magnified SCALE times (default 4), light
// grey ink on black, with a dim grid line around every cell so the glyph edges
// can be seen.
#include <png.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/pc/rom_font.h"

namespace {

constexpr int kGridCells = 16;
constexpr int kGlyphPixels = 8;
constexpr int kDefaultScale = 4;
constexpr int kMaxScale = 32;

struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kInk = {0xAA, 0xAA, 0xAA};
constexpr Rgb kGridLine = {0x30, 0x30, 0x60};

int Usage() {
  std::fprintf(stderr, "usage: font-sheet OUT.png [SCALE]   (SCALE 1..%d, default %d)\n", kMaxScale,
               kDefaultScale);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) return Usage();
  const char* out_path = argv[1];
  int scale = kDefaultScale;
  if (argc == 3) {
    const std::string_view text = argv[2];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (error != std::errc() || end != text.data() + text.size() || scale < 1 ||
        scale > kMaxScale) {
      return Usage();
    }
  }

  // Each cell is the magnified glyph plus one grid line; one more line closes
  // the right and bottom edges.
  const int cell = kGlyphPixels * scale + 1;
  const int size = kGridCells * cell + 1;
  std::vector<uint8_t> pixels(static_cast<std::size_t>(size) * size * 3, 0);
  auto put = [&](int x, int y, Rgb colour) {
    uint8_t* p = &pixels[(static_cast<std::size_t>(y) * size + x) * 3];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
  };

  for (int i = 0; i < size; ++i) {
    for (int line = 0; line < size; line += cell) {
      put(i, line, kGridLine);
      put(line, i, kGridLine);
    }
  }

  for (int code = 0; code < kFontGlyphs; ++code) {
    const int left = (code % kGridCells) * cell + 1;
    const int top = (code / kGridCells) * cell + 1;
    for (int y = 0; y < kGlyphPixels * scale; ++y) {
      const uint8_t bits = kRomFont[code * kFontGlyphBytes + y / scale];
      for (int x = 0; x < kGlyphPixels * scale; ++x) {
        if (bits & (0x80 >> (x / scale))) put(left + x, top + y, kInk);
      }
    }
  }

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, out_path, 0, pixels.data(), size * 3, nullptr)) {
    std::fprintf(stderr, "font-sheet: cannot write %s: %s\n", out_path, image.message);
    return 1;
  }
  return 0;
}
