// The icon is an area of a picture averaged to a square: each icon pixel the
// mean of the picture's colours under it, weighted by how much it covers.
#include "tools/pictures/icon.h"

#include <gtest/gtest.h>

#include <vector>

#include "tools/pictures/pictures.h"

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
// A letter cut by the icon's edge shows as a blob in every size: the icon's
// area holds none of the opener's lettering, and the sun within it is whole.
TEST(Icon, TheIconsAreaOfTheOpenerHoldsNoLetterAndTheWholeSun) {
  const pictures::Mask lettering = pictures::OpenerLettering();
  const PictureArea area = pictures::kIconArea;
  int lettered = 0;
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x)
      lettered += lettering.at(x, y) ? 1 : 0;
  }
  EXPECT_EQ(lettered, 0) << "pixels of lettering in the icon";
  // The lettering is there to be missed: the name above, the line below.
  EXPECT_TRUE(lettering.at(160, area.y - 30) || lettering.at(150, area.y - 30) ||
              lettering.at(170, area.y - 30));
  // Every pixel in the sun's colours (its palette's 64..95) is in the area.
  const Picture opener = pictures::DrawOpener();
  constexpr int kSunFirst = 64, kSunLast = 95;
  int inside = 0, outside = 0;
  for (int y = 0; y < pictures::kHeight; ++y) {
    for (int x = 0; x < pictures::kWidth; ++x) {
      const int index = opener.canvas.at(x, y);
      if (index < kSunFirst || index > kSunLast) continue;
      const bool in_area =
          x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
      ++(in_area ? inside : outside);
    }
  }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0) << "pixels of the sun left out of the icon";
}
}  // namespace
