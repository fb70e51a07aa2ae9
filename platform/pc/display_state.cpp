/*
 * Compares two displays by what is visible in their mode, so differences in leftover video memory
 * or DAC entries do not count in text mode.
 */
#include "platform/pc/display_state.h"

#include <cstring>

bool SameView(const DisplayState& a, const DisplayState& b) {
  if (a.mode != b.mode) return false;
  if (a.mode == kModeGraphics) {
    return std::memcmp(a.video_memory, b.video_memory, sizeof a.video_memory) == 0 &&
           std::memcmp(a.dac, b.dac, sizeof a.dac) == 0;
  }
  return std::memcmp(a.text.chars, b.text.chars, sizeof a.text.chars) == 0 &&
         a.text.cursor_row == b.text.cursor_row && a.text.cursor_column == b.text.cursor_column;
}
