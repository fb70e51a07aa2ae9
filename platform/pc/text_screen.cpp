/*
 * Keeps a grid of characters and a cursor that always rests on a cell, so that a write needs no
 * check first: NextRow scrolls instead of leaving the bottom row.
 */
#include "platform/pc/text_screen.h"

#include <cstring>

namespace {
constexpr uint8_t kCarriageReturn = '\r';
constexpr uint8_t kLineFeed = '\n';

void NextRow(TextScreenState& screen) {
  if (screen.cursor_row + 1 < kTextRows) {
    ++screen.cursor_row;
    return;
  }
  // The rows overlap, hence memmove; the top row is lost and the cursor stays on the last.
  std::memmove(screen.chars[0], screen.chars[1], sizeof(screen.chars) - kTextColumns);
  std::memset(screen.chars[kTextRows - 1], kBlankCharacter, kTextColumns);
}
}  // namespace

void ClearTextScreen(TextScreenState& screen) {
  std::memset(screen.chars, kBlankCharacter, sizeof(screen.chars));
  screen.cursor_row = 0;
  screen.cursor_column = 0;
}

void WriteTextScreen(TextScreenState& screen, std::string_view cp437) {
  for (char c : cp437) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte == kCarriageReturn) {
      screen.cursor_column = 0;
    } else if (byte == kLineFeed) {
      NextRow(screen);
    } else {
      screen.chars[screen.cursor_row][screen.cursor_column] = byte;
      // Wraps at once, so 80 characters followed by a line feed move down two rows.
      if (++screen.cursor_column == kTextColumns) {
        screen.cursor_column = 0;
        NextRow(screen);
      }
    }
  }
}

// The view points into screen and shows later writes; a blank row gives an empty view.
std::string_view TextScreenRow(const TextScreenState& screen, int row) {
  const char* begin = reinterpret_cast<const char*>(screen.chars[row]);
  size_t length = kTextColumns;
  while (length > 0 && static_cast<uint8_t>(begin[length - 1]) == kBlankCharacter)
    --length;
  return std::string_view(begin, length);
}
