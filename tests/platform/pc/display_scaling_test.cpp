// The scaling of the display to a window, against values worked out by hand:
// the picture is enlarged by the smallest whole factor that reaches the
// target both ways (nearest neighbour), and that enlarged picture is sampled
// at the centre of every target pixel, linearly between its two nearest
// pixels. The window's, the page's and the capture's tests build their
// expected pictures with this scaler, so it is held here by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/display_render.h"

namespace {
struct Rgb {
  uint8_t red, green, blue;
  bool operator==(const Rgb&) const = default;
};
void PrintTo(const Rgb& c, std::ostream* out) {
  *out << "(" << int{c.red} << ", " << int{c.green} << ", " << int{c.blue} << ")";
}

// A picture of `width` x `height` whose red runs along the columns and whose
// green runs down the rows, so a mix-up of the two axes shows.
RgbImage Ramps(int width, int height, const std::vector<uint8_t>& red_of_column,
               const std::vector<uint8_t>& green_of_row, uint8_t blue) {
  RgbImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      image.pixels.insert(image.pixels.end(), {red_of_column[x], green_of_row[y], blue});
  }
  return image;
}

Rgb At(const RgbImage& image, int x, int y) {
  const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 3];
  return {p[0], p[1], p[2]};
}

TEST(AspectScaler, AWholeEnlargementRepeatsEveryPixel) {
  // 3x2 to 6x4 is twice both ways: no filtering, each pixel a 2x2 block.
  RgbImage source{3, 2, {}};
  const Rgb colours[2][3] = {{{10, 20, 30}, {40, 50, 60}, {70, 80, 90}},
                             {{110, 120, 130}, {140, 150, 160}, {170, 180, 190}}};
  for (const auto& row : colours) {
    for (const Rgb& c : row)
      source.pixels.insert(source.pixels.end(), {c.red, c.green, c.blue});
  }
  struct Case {
    int x, y;
    Rgb expected;
  };
  const Case cases[] = {
      {0, 0, colours[0][0]}, {1, 1, colours[0][0]}, {2, 0, colours[0][1]}, {3, 1, colours[0][1]},
      {5, 0, colours[0][2]}, {0, 3, colours[1][0]}, {5, 3, colours[1][2]}, {4, 2, colours[1][2]},
      {3, 3, colours[1][1]}, {0, 2, colours[1][0]}, {5, 1, colours[0][2]},
  };
  AspectScaler scaler;
  const RgbImage& scaled = scaler.Scale(source, 6, 4);
  ASSERT_EQ(scaled.width, 6);
  ASSERT_EQ(scaled.height, 4);
  for (const Case& c : cases)
    EXPECT_EQ(At(scaled, c.x, c.y), c.expected) << "at " << c.x << "," << c.y;
}

// Each case's ramps and the values every target column and row must have.
struct RemainderCase {
  const char* what;
  int source_width, source_height, width, height;
  std::vector<uint8_t> red_of_column, green_of_row;
  std::vector<uint8_t> red_of_target_column, green_of_target_row;
};

TEST(AspectScaler, ALinearRemainderBlendsTheEnlargedPixelsNearestEachTargetPixel) {
  const RemainderCase cases[] = {
      // Twice is the smallest factor both ways. Across, 6 enlarged columns
      // (0 0 100 100 200 200) are sampled at 0.25, 1.75, 3.25 and 4.75:
      // 0, three quarters of the way from 0 to 100, a quarter of the way from
      // 100 to 200, and 200. Down, 4 enlarged rows (0 0 200 200) are sampled
      // at 1/6, 1.5 and 17/6: 0, half way, 200.
      {"3x2 to 4x3", 3, 2, 4, 3, {0, 100, 200}, {0, 200}, {0, 75, 125, 200}, {0, 100, 200}},
      // Twice would reach 5 columns but not 3 rows: three times. Across, 12
      // enlarged columns (4 40s, ...) are sampled at 0.7 + 2.4 i: 0.7 and 3.1
      // fall within a source pixel each, 5.5 half way between the second and
      // the third, 7.9 and 10.3 within one again. Down, one row of three.
      {"4x1 to 5x3", 4, 1, 5, 3, {40, 80, 120, 160}, {90}, {40, 80, 100, 120, 160}, {90, 90, 90}},
  };
  for (const RemainderCase& c : cases) {
    SCOPED_TRACE(c.what);
    const RgbImage source =
        Ramps(c.source_width, c.source_height, c.red_of_column, c.green_of_row, 33);
    AspectScaler scaler;
    const RgbImage& scaled = scaler.Scale(source, c.width, c.height);
    ASSERT_EQ(scaled.width, c.width);
    ASSERT_EQ(scaled.height, c.height);
    ASSERT_EQ(scaled.pixels.size(), static_cast<size_t>(c.width) * c.height * 3);
    // Every pixel, so the first and last row and column are among them.
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        EXPECT_EQ(At(scaled, x, y), (Rgb{c.red_of_target_column[x], c.green_of_target_row[y], 33}))
            << "at " << x << "," << y;
      }
    }
  }
}

TEST(AspectScaler, ScalingAgainAtAnotherSizeGivesWhatAFreshScalerGives) {
  // The window keeps one scaler and changes size when it is resized, in
  // either direction alone.
  struct Case {
    int first_width, first_height;
  };
  const Case cases[] = {{6, 3}, {4, 4}};
  const RgbImage source = Ramps(3, 2, {0, 100, 200}, {0, 200}, 7);
  AspectScaler fresh;
  const RgbImage& expected = fresh.Scale(source, 4, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first_width) + "x" + std::to_string(c.first_height));
    AspectScaler kept;
    kept.Scale(source, c.first_width, c.first_height);
    const RgbImage& after_resize = kept.Scale(source, 4, 3);
    EXPECT_EQ(after_resize.width, expected.width);
    EXPECT_EQ(after_resize.height, expected.height);
    EXPECT_EQ(after_resize.pixels, expected.pixels);
  }
  EXPECT_EQ(At(expected, 1, 1), (Rgb{75, 100, 7}));
}

TEST(WholeFactor, IsTheSmallestThatReachesTheTargetBothWays) {
  struct Case {
    int width, height, target_width, target_height, factor;
  };
  const Case cases[] = {
      {320, 200, 320, 200, 1},    // the picture's own size
      {320, 200, 100, 80, 1},     // smaller than the picture: never below 1
      {320, 200, 321, 200, 2},    // a column past it
      {320, 200, 320, 201, 2},    // a row past it
      {320, 200, 640, 400, 2},    // exactly twice
      {320, 200, 960, 720, 4},    // the window at its start: the rows need 4
      {640, 400, 960, 720, 2},    // the text screen in it
      {320, 200, 1920, 1080, 6},  // across needs 6, down 6 too
      {320, 200, 1921, 1000, 7},  // across decides
      {4, 2, 6, 3, 2},            // the page's presenter's worked case
      {3, 2, 4, 3, 2},           {4, 1, 5, 3, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WholeFactor(c.width, c.height, c.target_width, c.target_height), c.factor)
        << c.width << "x" << c.height << " to " << c.target_width << "x" << c.target_height;
  }
}

TEST(AspectRect, TheFrameIsTheLargestCentredFourByThree) {
  struct Case {
    int width, height;
    PictureRect expected;
  };
  const Case cases[] = {
      {960, 720, {0, 0, 960, 720}},      // the default window: exactly 4:3
      {1120, 630, {140, 0, 840, 630}},   // wider: bars left and right
      {1280, 1024, {0, 32, 1280, 960}},  // taller: bars above and below
      {800, 450, {100, 0, 600, 450}},    // 16:9
      {1366, 768, {171, 0, 1024, 768}},  // bars of 171 and 171
      {641, 480, {0, 0, 640, 480}},      // an odd pixel over: the bar on the right
      {100, 76, {0, 0, 100, 75}},        // 75.0 rows high: the spare row below
  };
  for (const Case& c : cases) {
    const PictureRect rect = AspectRect(c.width, c.height);
    EXPECT_EQ(rect.x, c.expected.x) << c.width << "x" << c.height;
    EXPECT_EQ(rect.y, c.expected.y) << c.width << "x" << c.height;
    EXPECT_EQ(rect.width, c.expected.width) << c.width << "x" << c.height;
    EXPECT_EQ(rect.height, c.expected.height) << c.width << "x" << c.height;
  }
}
}  // namespace
