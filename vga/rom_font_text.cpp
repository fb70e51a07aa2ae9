#include "vga/rom_font_text.h"

#include "platform/timer.h"
#include "platform/video.h"
#include "clock/tick_clock.h"
#include "vga/screen_buffer.h"
#include "vga/video_mode.h"

const uint8_t* RomFont = nullptr;
std::string TypedText;

namespace {
constexpr int kGlyphRows = 8;
constexpr int kGlyphBits = 8;
constexpr int kGlyphBytes = 8;
constexpr int16_t kTextPitch = 8;
constexpr int16_t kSpacedPitch = 14;
constexpr int16_t kSpacedRowStep = 2;
// The typewriter's line: 10 rows down, 320 columns back, and one character
// every two ticks counted from its reset.
constexpr int16_t kTypedLineStep = 10;
constexpr uint8_t kTypedColour = 255;
constexpr uint16_t kTypedTicks = 2;

// Draws `text` with character i (from 1) ending at column x + pitch * i and
// glyph row r on row y + row_step * r, worked out in 16-bit signed arithmetic
// like the coordinates themselves. Only 0 < column < 320 is drawn, so column 0
// never is (a kept quirk); rows are the caller's to keep on the screen.
void DrawGlyphs(int16_t x, int16_t y, int16_t pitch, int16_t row_step, uint8_t colour,
                std::string_view text, uint8_t* target) {
  for (size_t n = 0; n < text.size(); ++n) {
    const int16_t i = static_cast<int16_t>(n + 1);
    const uint8_t* glyph = RomFont + kGlyphBytes * static_cast<uint8_t>(text[n]);
    const int16_t right = static_cast<int16_t>(x + pitch * i);
    for (int r = 0; r < kGlyphRows; ++r) {
      const int16_t row = static_cast<int16_t>(y + row_step * r);
      for (int b = 0; b < kGlyphBits; ++b) {
        if ((glyph[r] >> b & 1) == 0) continue;
        const int16_t px = static_cast<int16_t>(right - b);
        if (px > 0 && px < kScreenWidth) target[PixelOffset(px, row)] = colour;
      }
    }
  }
}
}  // namespace

void LoadRomFont() {
  RomFont = AdapterFontTable();
}

void DrawText(int16_t x, int16_t y, uint8_t colour, std::string_view text, uint8_t* target) {
  DrawGlyphs(x, y, kTextPitch, 1, colour, text, target);
}

void DrawTextSpaced(int16_t x, int16_t y, uint8_t colour, std::string_view text, uint8_t* target) {
  DrawGlyphs(x, y, kSpacedPitch, kSpacedRowStep, colour, text, target);
}

void TypeText(int16_t x, int16_t y) {
  const std::string_view text = TypedText;
  for (size_t n = 0; n < text.size(); ++n) {
    const int16_t t = static_cast<int16_t>(n + 1);
    TickCount = 0;
    if (static_cast<int16_t>(x + kTextPitch * t) > kScreenWidth) {
      y = static_cast<int16_t>(y + kTypedLineStep);
      x = static_cast<int16_t>(x - kScreenWidth);
    }
    DrawText(static_cast<int16_t>(x + kTextPitch * (t - 1)), y, kTypedColour, text.substr(n, 1),
             VgaScreen);
    while (TickCount < kTypedTicks)
      IdleTurn();
  }
}
