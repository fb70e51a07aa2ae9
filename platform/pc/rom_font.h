// The program's own 8x8 font for code page 437, held by the machines the way
// the video BIOS held its character table: 256 glyphs, glyph c at byte 8 * c,
// byte r the glyph's row r from the top, bit 7 the leftmost pixel.
#pragma once

#include <cstdint>

inline constexpr int kFontGlyphs = 256;
inline constexpr int kFontGlyphBytes = 8;

extern const uint8_t kRomFont[kFontGlyphs * kFontGlyphBytes];
