// The data the machines present with: the default palette, the 6-to-8-bit
// expansion, and code page 437 as UTF-8.
#include <gtest/gtest.h>

#include "platform/pc/cp437.h"
#include "platform/pc/default_palette.h"
#include "platform/pc/display_state.h"

namespace {
// Checks three separate pieces of display data that share no state: the palette LoadDefaultPalette
// writes into a 256-entry table, the widening of its 6-bit components to 8 bits, and the
// conversion of code page 437 text to UTF-8. Chosen entries are compared with fixed values, and
// loops check that ramps rise strictly.
TEST(DefaultPalette, HasTheVgaLayout) {
  uint8_t dac[256][3];
  LoadDefaultPalette(dac);
  struct Case {
    int index;
    uint8_t red, green, blue;
  };
  // Components run from 0 to 63. Entry 6 is brown, with its green halved to 21, and not a dark
  // yellow.
  const Case cases[] = {
      {0, 0, 0, 0},     {1, 0, 0, 42},   {6, 42, 21, 0},    {7, 42, 42, 42}, {8, 21, 21, 21},
      {15, 63, 63, 63}, {16, 0, 0, 0},   {31, 63, 63, 63},  {32, 0, 0, 63},  {36, 63, 0, 63},
      {40, 63, 0, 0},   {44, 63, 63, 0}, {48, 0, 63, 0},    {52, 0, 63, 63}, {56, 31, 31, 63},
      {104, 0, 0, 28},  {176, 0, 0, 16}, {247, 11, 12, 16}, {248, 0, 0, 0},  {255, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dac[c.index][0], c.red) << c.index;
    EXPECT_EQ(dac[c.index][1], c.green) << c.index;
    EXPECT_EQ(dac[c.index][2], c.blue) << c.index;
  }
  for (int i = 17; i < 32; ++i)
    EXPECT_GT(dac[i][0], dac[i - 1][0]) << "grey ramp at " << i;
}

TEST(DacExpansion, SixBitsSpanTheWholeEightBitRange) {
  EXPECT_EQ(ExpandDacComponent(0), 0);
  EXPECT_EQ(ExpandDacComponent(63), 255);
  // 32 * 255 / 63 is about 129.5, expected as 130; a plain shift by two bits would give 128, and
  // only 252 for 63.
  EXPECT_EQ(ExpandDacComponent(32), 130);
  for (int v = 1; v < 64; ++v)
    EXPECT_GT(ExpandDacComponent(v), ExpandDacComponent(v - 1));
}

TEST(Cp437, ConvertsToUtf8ForTheTerminal) {
  EXPECT_EQ(Cp437ToUtf8("Failed\r\n"), "Failed\n");
  EXPECT_EQ(Cp437ToUtf8("\x84hh h\x84r p\x86 \x94"), "\xC3\xA4hh h\xC3\xA4r p\xC3\xA5 \xC3\xB6");
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB"), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");  // box corners
  EXPECT_EQ(Cp437ToUtf8("#\"\"#%#"), "#\"\"#%#");
}
}  // namespace
