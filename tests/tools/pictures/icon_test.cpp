// The icon is an area of a picture averaged to a square: each icon pixel the
// mean of the picture's colours under it, weighted by how much it covers.
#include "tools/pictures/icon.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using pictures::Picture;
using pictures::PictureArea;

constexpr int kBlack = 0, kWhite = 1, kRed = 2;

Picture Fixture() {
  Picture picture;
  picture.palette[kBlack] = {0, 0, 0};
  picture.palette[kWhite] = {255, 255, 255};
  picture.palette[kRed] = {100, 0, 0};
  return picture;
}

// Every pixel of `icon` as one grey level (the icons below are grey).
std::vector<int> Greys(const RgbImage& icon) {
  std::vector<int> greys;
  for (size_t i = 0; i < icon.pixels.size(); i += 3)
    greys.push_back(icon.pixels[i]);
  return greys;
}

TEST(Icon, EachPixelIsTheWeightedMeanOfThePictureUnderIt) {
  struct Case {
    const char* what;
    std::vector<int> row;  // the indices of the picture's top row from x = 0
    PictureArea area;
    int size;
    std::vector<int> greys;
  };
  const Case cases[] = {
      {"halves kept apart", {kWhite, kWhite, kBlack, kBlack}, {0, 0, 4, 1}, 2, {255, 0, 255, 0}},
      {"two pixels in one, rounded", {kWhite, kBlack}, {0, 0, 2, 1}, 1, {128}},
      {"a pixel split between two",
       {kWhite, kBlack, kWhite},
       {0, 0, 3, 1},
       2,
       {170, 170, 170, 170}},
      {"one pixel spread over four", {kBlack, kWhite}, {1, 0, 1, 1}, 2, {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    Picture picture = Fixture();
    for (size_t x = 0; x < c.row.size(); ++x)
      picture.canvas.set(static_cast<int>(x), 0, c.row[x]);
    const RgbImage icon = pictures::IconOf(picture, c.area, c.size);
    EXPECT_EQ(icon.width, c.size) << c.what;
    EXPECT_EQ(icon.height, c.size) << c.what;
    EXPECT_EQ(Greys(icon), c.greys) << c.what;
  }
}

TEST(Icon, TheAreaIsTakenWhereItLiesInThePicture) {
  Picture picture = Fixture();
  picture.canvas.set(5, 7, kRed);
  const RgbImage icon = pictures::IconOf(picture, {5, 7, 1, 1}, 3);
  for (size_t i = 0; i < icon.pixels.size(); i += 3) {
    EXPECT_EQ(icon.pixels[i], 100);
    EXPECT_EQ(icon.pixels[i + 1], 0);
    EXPECT_EQ(icon.pixels[i + 2], 0);
  }
}
}  // namespace
