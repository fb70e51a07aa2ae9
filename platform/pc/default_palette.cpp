#include "platform/pc/default_palette.h"

#include <cstring>

namespace {
constexpr uint8_t kEgaColours[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                        {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

constexpr uint8_t kGreyRamp[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// The colour wheel of 24 hues, blue through magenta, red, yellow, green and cyan
// back to blue, as steps 0..4 of a component's five levels (4 the brightest).
constexpr uint8_t kHueWheel[24][3] = {
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};

// Nine wheels: high, medium and low intensity, each in high, medium and low
// saturation, given as the five levels of a component.
constexpr uint8_t kWheelLevels[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
}  // namespace

void LoadDefaultPalette(uint8_t dac[256][3]) {
  std::memset(dac, 0, 256 * 3);  // entries 248..255 stay black
  std::memcpy(dac[0], kEgaColours, sizeof(kEgaColours));
  for (int i = 0; i < 16; ++i) {
    dac[16 + i][0] = dac[16 + i][1] = dac[16 + i][2] = kGreyRamp[i];
  }
  int entry = 32;
  for (const auto& levels : kWheelLevels) {
    for (const auto& hue : kHueWheel) {
      for (int c = 0; c < 3; ++c)
        dac[entry][c] = levels[hue[c]];
      ++entry;
    }
  }
}
