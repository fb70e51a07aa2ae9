// Text in the video BIOS's 8x8 font, drawn pixel by pixel into a screen buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The BIOS font table: 256 glyphs, glyph c at byte 8 * c, byte r its row r from
// the top, bit 7 the leftmost pixel. Set by LoadRomFont.
extern const uint8_t* RomFont;

// The line that TypeText reveals: up to 255 code page 437 bytes.
extern std::string TypedText;

// Asks the video BIOS for its 8x8 character table and keeps the pointer.
void LoadRomFont();

// Draws `text` (code page 437 bytes) with character pitch 8: character i
// (from 1) takes columns x + 8i - 7 .. x + 8i and rows y .. y + 7. Only ink
// pixels are written, and only where 0 < column < 320.
void DrawText(int16_t x, int16_t y, uint8_t colour, std::string_view text, uint8_t* target);

// Like DrawText with character pitch 14 and the glyph rows two lines apart
// (rows y, y + 2, ..., y + 14).
void DrawTextSpaced(int16_t x, int16_t y, uint8_t colour, std::string_view text, uint8_t* target);

// Reveals TypedText on VgaScreen in colour 255, one character per one to two
// ticks, moving 10 rows down and 320 columns left when a character would pass
// the right edge. Sets TickCount to 0 before each character.
void TypeText(int16_t x, int16_t y);
