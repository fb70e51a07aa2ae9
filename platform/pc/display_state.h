// What the display shows at one instant: the video mode, the 320x200 video
// memory, the DAC and the 80x25 text screen. The machines keep their video
// hardware in this form, and hand copies of it to whoever presents or records it.
#pragma once

#include <cstdint>

#include "platform/machine.h"

inline constexpr int kVideoMemoryBytes = 64000;
inline constexpr int kVideoWidth = 320;
inline constexpr int kVideoHeight = 200;
inline constexpr int kDacEntries = 256;
inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;

struct TextScreenState {
  uint8_t chars[kTextRows][kTextColumns];  // code page 437 bytes, 32 where empty
  int cursor_row;
  int cursor_column;
};

struct DisplayState {
  uint8_t mode;
  uint8_t video_memory[kVideoMemoryBytes];
  uint8_t dac[kDacEntries][3];  // red, green, blue; 6 bits each (0..63)
  TextScreenState text;
};

// True when the two show the same picture: the same mode and, in mode 13h,
// the same video memory and DAC; in text mode the same characters and cursor.
bool SameView(const DisplayState& a, const DisplayState& b);

// The DAC's 6-bit components shown as 8-bit intensities: 0 stays black, 63 becomes 255.
inline constexpr uint8_t ExpandDacComponent(uint8_t six_bit) {
  return static_cast<uint8_t>((six_bit << 2) | (six_bit >> 4));
}
