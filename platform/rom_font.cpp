// Work in progress: the glyphs are being drawn; until then every glyph is blank.
#include "platform/rom_font.h"

const uint8_t kRomFont[kFontGlyphs * kFontGlyphBytes] = {};
