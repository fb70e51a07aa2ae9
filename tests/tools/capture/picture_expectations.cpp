/*
 * Compares a decoded shot with the display's own pixels and DAC, settling format and sizes before
 * anything is indexed by them.
 */
#include "tests/tools/capture/picture_expectations.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>

void ExpectIndexedPicture(const PngPicture& png, const uint8_t* pixels, const uint8_t (*dac)[3]) {
  ASSERT_TRUE(png.read);
  EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png.bit_depth, 8);
  EXPECT_FALSE(png.transparency);
  ASSERT_EQ(png.width, kVideoWidth);
  ASSERT_EQ(png.height, kVideoHeight);
  // The loop below indexes 256 entries, so a shorter palette has to end the check here.
  ASSERT_EQ(png.palette.size(), static_cast<size_t>(kDacEntries));
  EXPECT_TRUE(std::equal(png.pixels.begin(), png.pixels.end(), pixels)) << "pixel values differ";
  for (int i = 0; i < kDacEntries; ++i) {
    for (int c = 0; c < 3; ++c)
      ASSERT_EQ(png.palette[i][c], ExpandDacComponent(dac[i][c])) << "entry " << i << " part " << c;
  }
}
