// A Windows icon file: a directory of the images, then each image as a
// bitmap of blue, green, red and alpha rows from the bottom up, followed by
// a mask of one bit a pixel in rows of whole 32-bit words.
#include "tools/pictures/icon_file.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
uint32_t Read16(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes.at(at) | bytes.at(at + 1) << 8;
}

uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at) {
  return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

// A square image whose every pixel differs from the others in each colour.
RgbImage Numbered(int side) {
  RgbImage image{side, side, {}};
  for (int i = 0; i < side * side; ++i)
    image.pixels.insert(image.pixels.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i + 85),
                                             static_cast<uint8_t>(i + 170)});
  return image;
}

TEST(IconFile, HoldsEachImageWhereItsEntrySaysAsABottomUpBitmapWithAClearMask) {
  // 33 pixels need a mask row of two words; 256 is written as 0.
  const std::vector<RgbImage> images = {Numbered(2), Numbered(33), Numbered(256)};
  const std::vector<uint8_t> file = pictures::IconFile(images);
  ASSERT_GE(file.size(), 6u);
  EXPECT_EQ(Read16(file, 0), 0u);
  EXPECT_EQ(Read16(file, 2), 1u);  // an icon, not a cursor
  ASSERT_EQ(Read16(file, 4), images.size());

  size_t expected_offset = 6 + 16 * images.size();
  for (size_t i = 0; i < images.size(); ++i) {
    const RgbImage& image = images[i];
    const int side = image.width;
    SCOPED_TRACE(side);
    const size_t entry = 6 + 16 * i;
    EXPECT_EQ(file.at(entry), side % 256);
    EXPECT_EQ(file.at(entry + 1), side % 256);
    EXPECT_EQ(Read16(file, entry + 6), 32u);
    const size_t mask_row = side <= 32 ? 4 : side <= 64 ? 8 : 32;
    const size_t image_bytes = 40 + side * side * 4 + side * mask_row;
    EXPECT_EQ(Read32(file, entry + 8), image_bytes);
    const size_t offset = Read32(file, entry + 12);
    ASSERT_EQ(offset, expected_offset);
    expected_offset += image_bytes;

    EXPECT_EQ(Read32(file, offset), 40u);
    EXPECT_EQ(Read32(file, offset + 4), static_cast<uint32_t>(side));
    EXPECT_EQ(Read32(file, offset + 8), static_cast<uint32_t>(2 * side));
    EXPECT_EQ(Read16(file, offset + 14), 32u);
    EXPECT_EQ(Read32(file, offset + 16), 0u);  // uncompressed
    const size_t colours = offset + 40;
    int wrong = 0;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const uint8_t* rgb = &image.pixels[(static_cast<size_t>(y) * side + x) * 3];
        const size_t at = colours + ((static_cast<size_t>(side) - 1 - y) * side + x) * 4;
        const std::vector<uint8_t> written(file.begin() + at, file.begin() + at + 4);
        if (written != std::vector<uint8_t>{rgb[2], rgb[1], rgb[0], 0xFF}) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
    const size_t mask = colours + static_cast<size_t>(side) * side * 4;
    EXPECT_EQ(std::count(file.begin() + mask, file.begin() + mask + side * mask_row, 0),
              static_cast<long>(side * mask_row));
  }
  EXPECT_EQ(file.size(), expected_offset);
}
}  // namespace
