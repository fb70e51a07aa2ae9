// The line rasteriser: its pixels, its clip window, and lines far beyond 16 bits.
#include "wire3d/draw_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "vga/screen_buffer.h"

namespace {
using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

// The background differs from both 0 and kInk, so a write of any value other than this one shows
// up in Drawn, and a wrong colour is reported instead of passing for untouched ground.
constexpr uint8_t kGround = 7;
constexpr uint8_t kInk = 200;

struct Line {
  int16_t x1, y1, x2, y2;
};

// Draws `line` over a buffer of kGround and returns the pixels that changed,
// checking that each changed pixel holds exactly the colour.
PixelSet Drawn(const Line& line) {
  // A fresh buffer for each call keeps the pixels of one line out of the next result.
  std::vector<uint8_t> buffer(kScreenBytes, kGround);
  DrawLine(line.x1, line.y1, line.x2, line.y2, kInk, buffer.data());
  PixelSet pixels;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint8_t value = buffer[PixelOffset(x, y)];
      if (value == kGround) continue;
      EXPECT_EQ(value, kInk) << "(" << x << ", " << y << ")";
      pixels.insert({x, y});
    }
  }
  return pixels;
}

// Column 0 and row 0 lie outside the window although the buffer has room for them; the last column
// 319 and the last row 199 lie inside.
bool InWindow(int64_t x, int64_t y) {
  return x >= 1 && x <= 319 && y >= 1 && y <= 199;
}

// The k-th point of a line lies k along the major axis and
// floor((k * minor + floor(major / 2)) / major) along the minor axis; lines of
// equal extent count as y-major.
PixelSet ClosedForm(const Line& line) {
  // The 64-bit type is for the product k * minor below: with both extents at 65535 it reaches
  // 4294836225, which 32-bit signed arithmetic can't hold.
  const int64_t dx = int64_t{line.x2} - line.x1;
  const int64_t dy = int64_t{line.y2} - line.y1;
  const int64_t sx = (dx > 0) - (dx < 0);
  const int64_t sy = (dy > 0) - (dy < 0);
  // For equal extents the choice of major axis doesn't change the set, because minor == major
  // makes across equal to k.
  const bool x_major = std::llabs(dx) > std::llabs(dy);
  const int64_t major = x_major ? std::llabs(dx) : std::llabs(dy);
  const int64_t minor = x_major ? std::llabs(dy) : std::llabs(dx);
  PixelSet pixels;
  // Both ends count, so a line has major + 1 points; a line of no length still yields its single
  // point, and the test for major == 0 keeps that case from dividing by zero.
  for (int64_t k = 0; k <= major; ++k) {
    // From (10, 10) to (14, 12) major is 4 and minor 2, so k = 1..4 gives across 1, 1, 2, 2 and
    // rows 11, 11, 12, 12. Drawn from the other end the same steps count down from 12 and give 11,
    // 11, 10, 10, so the middle pixels depend on the direction.
    const int64_t across = major == 0 ? 0 : (k * minor + major / 2) / major;
    const int64_t x = line.x1 + sx * (x_major ? k : across);
    const int64_t y = line.y1 + sy * (x_major ? across : k);
    // Clipping drops single points after they are computed, so the visible part of a line has the
    // same pixels as it would have without the window.
    if (InWindow(x, y)) pixels.insert({static_cast<int>(x), static_cast<int>(y)});
  }
  return pixels;
}

TEST(DrawLine, SetsThePixelsOfEachExample) {
  struct Case {
    Line line;
    PixelSet pixels;
  };
  PixelSet row50;
  for (int x = 1; x <= 319; ++x)
    row50.insert({x, 50});
  // The first two cases are one segment drawn from either end. The lines along column 0 and row 0
  // must leave no pixel at all, while those crossing an edge of the window keep their inner part.
  const Case cases[] = {
      {{10, 10, 14, 12}, {{10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}}},
      {{14, 12, 10, 10}, {{14, 12}, {13, 11}, {12, 11}, {11, 10}, {10, 10}}},
      {{20, 20, 21, 25}, {{20, 20}, {20, 21}, {20, 22}, {21, 23}, {21, 24}, {21, 25}}},
      {{5, 5, 8, 8}, {{5, 5}, {6, 6}, {7, 7}, {8, 8}}},
      {{7, 7, 7, 7}, {{7, 7}}},
      {{0, 5, 3, 5}, {{1, 5}, {2, 5}, {3, 5}}},
      {{5, 0, 5, 2}, {{5, 1}, {5, 2}}},
      {{0, 10, 0, 150}, {}},
      {{-30, 0, 300, 0}, {}},
      {{318, 199, 321, 199}, {{318, 199}, {319, 199}}},
      {{-100, 50, 400, 50}, row50},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Drawn(c.line), c.pixels) << "(" << c.line.x1 << ", " << c.line.y1 << ") to ("
                                       << c.line.x2 << ", " << c.line.y2 << ")";
  }
}

TEST(DrawLine, FollowsTheClosedFormInBothDirections) {
  // The fixed seed repeats the same lines on each run with a given standard library, so a failure
  // can be reproduced.
  std::mt19937 generator(20240611);
  // Both ranges go about 60 beyond the screen on every side, which mixes lines that are inside,
  // clipped and wholly outside.
  std::uniform_int_distribution<int> column(-60, 380);
  std::uniform_int_distribution<int> row(-60, 260);
  std::uniform_int_distribution<int> nearby(-12, 12);
  int direction_matters = 0;
  for (int i = 0; i < 3000; ++i) {
    Line line{};
    line.x1 = static_cast<int16_t>(column(generator));
    line.y1 = static_cast<int16_t>(row(generator));
    if (i % 2 == 0) {
      // Short lines, where rounding choices show most.
      line.x2 = static_cast<int16_t>(line.x1 + nearby(generator));
      line.y2 = static_cast<int16_t>(line.y1 + nearby(generator));
    } else {
      line.x2 = static_cast<int16_t>(column(generator));
      line.y2 = static_cast<int16_t>(row(generator));
    }
    const Line reversed{line.x2, line.y2, line.x1, line.y1};
    const PixelSet forward = ClosedForm(line);
    const PixelSet backward = ClosedForm(reversed);
    ASSERT_EQ(Drawn(line), forward)
        << "(" << line.x1 << ", " << line.y1 << ") to (" << line.x2 << ", " << line.y2 << ")";
    ASSERT_EQ(Drawn(reversed), backward)
        << "(" << line.x2 << ", " << line.y2 << ") to (" << line.x1 << ", " << line.y1 << ")";
    // Adds 1 when the two directions give different sets. Lines clipped away entirely compare
    // equal and don't count.
    direction_matters += forward != backward;
  }
  // The draw direction matters for a good share of the lines, so both
  // directions were really told apart.
  EXPECT_GT(direction_matters, 300);
}

TEST(DrawLine, LinesBeyond16BitsStayInsideTheWindowAndEnd) {
  // A guard as large as any offset a 16-bit point could reach on either side.
  const size_t guard = 32768u * 321u + 32768u;
  std::vector<uint8_t> memory(guard + kScreenBytes + guard, 0);
  uint8_t* screen = memory.data() + guard;
  // The longest of these have an extent of 65535 and so 65536 points, one more than a 16-bit
  // counter can tell apart. Returning from DrawLine at all is therefore part of what is tested.
  const Line lines[] = {
      {-32768, -32768, 32767, 32767},  {32767, -32768, -32768, 32767},
      {-32768, 100, 32767, 101},       {100, -32768, 101, 32767},
      {-32768, -32768, 32767, -32767}, {-32768, 32767, 32767, 32767},
      {-30000, 50, 30000, 150},        {-32768, -20000, 32767, 20000},
  };
  for (const Line& line : lines) {
    for (const Line& drawn : {line, Line{line.x2, line.y2, line.x1, line.y1}}) {
      // The memory is shared by all the lines, so ink from the previous one has to go first.
      std::fill(memory.begin(), memory.end(), 0);
      DrawLine(drawn.x1, drawn.y1, drawn.x2, drawn.y2, kInk, screen);
      PixelSet pixels;
      for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
          if (screen[PixelOffset(x, y)] != 0) pixels.insert({x, y});
      EXPECT_EQ(pixels, ClosedForm(drawn))
          << "(" << drawn.x1 << ", " << drawn.y1 << ") to (" << drawn.x2 << ", " << drawn.y2 << ")";
      const auto outside = [](uint8_t value) { return value != 0; };
      // The pixel comparison sees only the screen; these two checks catch a write that landed
      // before or after it.
      EXPECT_TRUE(std::none_of(memory.begin(), memory.begin() + guard, outside));
      EXPECT_TRUE(std::none_of(memory.end() - guard, memory.end(), outside));
    }
  }
}
}  // namespace
