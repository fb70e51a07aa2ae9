// The 80x25 text screen that the console writes to.
#pragma once

#include <string_view>

#include "platform/pc/display_state.h"

inline constexpr uint8_t kBlankCharacter = ' ';

// Blanks every cell and puts the cursor at the top left.
void ClearTextScreen(TextScreenState& screen);

// Writes code page 437 bytes at the cursor like the BIOS teletype: carriage
// return goes to column 0, line feed to the next row, every other byte is a
// glyph; the cursor wraps after column 79 and the screen scrolls at the bottom.
void WriteTextScreen(TextScreenState& screen, std::string_view cp437);

// Row `row` of the screen with its trailing blanks removed.
std::string_view TextScreenRow(const TextScreenState& screen, int row);
