// One pass of the fire, checked against the rule written out plainly: the
// canvas and its source row as one linear block, x outer, y from 199 down.
#include "effects/fire_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "vga/screen_buffer.h"

namespace {
using Bytes = std::vector<uint8_t>;
constexpr int kLinearBytes = kScreenBytes + kFireSourceBytes;  // 64321

int Heat(int sum) {
  const int v = sum / 3;
  return v > 0 ? v - 1 : 0;
}

// The rule over one block of 64321 bytes, the source row after the canvas.
void ReferencePass(Bytes& linear) {
  for (int x = 0; x < 320; ++x) {
    for (int y = 199; y >= 1; --y) {
      const int p = 320 * y + x;
      linear[p] = static_cast<uint8_t>(Heat(linear[p + 319] + linear[p + 320] + linear[p + 321]));
    }
  }
}

// The canvas and the row kept apart, as the fire keeps them. The canvas sits
// in a larger block whose bytes after it differ from the row, so a pass that
// read on past the canvas instead of into its row would go wrong.
struct FireCanvas {
  Bytes block = Bytes(kLinearBytes, 0xEE);
  Bytes row = Bytes(kFireSourceBytes, 0);

  uint8_t* canvas() { return block.data(); }
  Bytes Canvas() const { return Bytes(block.begin(), block.begin() + kScreenBytes); }
  Bytes Guard() const { return Bytes(block.begin() + kScreenBytes, block.end()); }
  Bytes Linear() const {
    Bytes linear(kScreenBytes + row.size());
    std::copy(block.begin(), block.begin() + kScreenBytes, linear.begin());
    std::copy(row.begin(), row.end(), linear.begin() + kScreenBytes);
    return linear;
  }
  // Sets the byte at linear offset q, the row's bytes lying past the canvas.
  void Set(int q, uint8_t value) {
    if (q < kScreenBytes)
      block[q] = value;
    else
      row[q - kScreenBytes] = value;
  }
  uint8_t Pixel(int x, int y) const { return block[PixelOffset(x, y)]; }
};

int RowByte(int i) {
  return kScreenBytes + i;
}

// Canvases and rows from a fixed-seed generator: bytes of the whole range,
// bytes near 0 (where the sums 1..5 lie), and bytes near 255.
enum class Spread { kWhole, kLow, kHigh };
FireCanvas RandomFire(uint32_t seed, Spread spread) {
  std::mt19937 generator(seed);
  auto next = [&]() -> uint8_t {
    const uint32_t r = generator();
    switch (spread) {
      case Spread::kLow:
        return static_cast<uint8_t>(r % 7);
      case Spread::kHigh:
        return static_cast<uint8_t>(255 - r % 4);
      default:
        return static_cast<uint8_t>(r >> 24);
    }
  };
  FireCanvas fire;
  for (int i = 0; i < kScreenBytes; ++i)
    fire.block[i] = next();
  for (uint8_t& b : fire.row)
    b = next();
  return fire;
}

// The byte at offset q as the computation of pixel p sees it: pixels of rows
// 1..199 in an earlier column, or lower in the same column, already hold this
// pass's value; everything else holds the value from before the pass.
int SeenBy(int p, int q, const Bytes& before, const Bytes& after, const Bytes& row) {
  if (q >= kScreenBytes) return row[q - kScreenBytes];
  const int px = p % 320, py = p / 320, qx = q % 320, qy = q / 320;
  const bool computed = qy >= 1 && (qx < px || (qx == px && qy > py));
  return computed ? after[q] : before[q];
}

TEST(FirePass, MatchesThePlainRuleOverRandomCanvasesPassAfterPass) {
  const struct {
    uint32_t seed;
    Spread spread;
  } cases[] = {{1, Spread::kWhole}, {2, Spread::kWhole}, {3, Spread::kLow}, {4, Spread::kHigh}};
  for (const auto& c : cases) {
    FireCanvas fire = RandomFire(c.seed, c.spread);
    Bytes linear = fire.Linear();
    const Bytes row = fire.row;
    const Bytes top_row(fire.block.begin(), fire.block.begin() + kScreenWidth);
    for (int pass = 1; pass <= 3; ++pass) {
      FirePass(fire.canvas(), fire.row.data());
      ReferencePass(linear);
      ASSERT_EQ(fire.Linear(), linear) << "seed " << c.seed << ", pass " << pass;
      EXPECT_EQ(fire.row, row) << "the source row is only read";
      EXPECT_TRUE(std::equal(top_row.begin(), top_row.end(), fire.block.begin()))
          << "row 0 is never written";
      EXPECT_EQ(fire.Guard(), Bytes(kFireSourceBytes, 0xEE)) << "nothing past the canvas";
    }
  }
}

TEST(FirePass, EveryComputedPixelIsZeroOrBelowItsHottestSource) {
  for (uint32_t seed : {11u, 12u, 13u}) {
    FireCanvas fire = RandomFire(seed, seed == 12u ? Spread::kHigh : Spread::kWhole);
    const Bytes before = fire.Canvas();
    FirePass(fire.canvas(), fire.row.data());
    const Bytes after = fire.Canvas();
    int computed = 0;
    for (int p = kScreenWidth; p < kScreenBytes; ++p) {
      const int a = SeenBy(p, p + 319, before, after, fire.row);
      const int b = SeenBy(p, p + 320, before, after, fire.row);
      const int c = SeenBy(p, p + 321, before, after, fire.row);
      const int hottest = std::max({a, b, c});
      ASSERT_LE(after[p], 254) << "pixel " << p;
      ASSERT_TRUE(after[p] == 0 || after[p] <= hottest - 1) << "pixel " << p;
      ASSERT_EQ(after[p], Heat(a + b + c)) << "pixel " << p;
      ++computed;
    }
    EXPECT_EQ(computed, 199 * 320);
  }
}

TEST(FirePass, TurnsTheSumOfThreeSourcesIntoAThirdLessOne) {
  // Pixel (100, 199) reads the source row's bytes 99, 100 and 101.
  const struct {
    uint8_t left, below, right;
    uint8_t heat;
  } cases[] = {
      {0, 0, 0, 0}, {1, 0, 0, 0},    {0, 2, 0, 0},         {0, 0, 3, 0},         {1, 1, 2, 0},
      {2, 2, 1, 0}, {2, 2, 2, 1},    {6, 0, 0, 1},         {0, 0, 6, 1},         {0, 8, 0, 1},
      {9, 0, 0, 2}, {100, 0, 0, 32}, {255, 255, 255, 254}, {255, 255, 254, 253},
  };
  for (const auto& c : cases) {
    FireCanvas fire;
    fire.row[99] = c.left;
    fire.row[100] = c.below;
    fire.row[101] = c.right;
    FirePass(fire.canvas(), fire.row.data());
    EXPECT_EQ(fire.Pixel(100, 199), c.heat)
        << int(c.left) << " + " << int(c.below) << " + " << int(c.right);
  }
}

TEST(FirePass, FullHeatBurnsNoHotterThan254) {
  FireCanvas fire;
  std::fill(fire.block.begin(), fire.block.begin() + kScreenBytes, 255);
  std::fill(fire.row.begin(), fire.row.end(), 255);
  FirePass(fire.canvas(), fire.row.data());
  const Bytes after = fire.Canvas();
  EXPECT_EQ(*std::max_element(after.begin() + kScreenWidth, after.end()), 254);
  EXPECT_EQ(fire.Pixel(0, 199), 254);
  EXPECT_EQ(fire.Pixel(319, 199), 254);
  EXPECT_EQ(fire.Pixel(160, 0), 255) << "row 0 is never written";
}

TEST(FirePass, TheEdgesReadOnThroughTheLinearBlock) {
  struct Heated {
    int offset;  // linear: the canvas, then the row
    uint8_t value;
  };
  const struct {
    const char* what;
    std::vector<Heated> heat;
    int x, y;
    uint8_t expected;
  } cases[] = {
      // Left-below of (0, y) is (319, y) of its own row, not yet burnt.
      {"(0, 1) from (319, 1)", {{PixelOffset(319, 1), 90}}, 0, 1, 29},
      {"(0, 100) from (319, 100)", {{PixelOffset(319, 100), 90}}, 0, 100, 29},
      {"(0, 198) from (319, 198)", {{PixelOffset(319, 198), 90}}, 0, 198, 29},
      // (0, 199): (319, 199) as it stood, then the row's bytes 0 and 1.
      {"(0, 199) from (319, 199), R[0], R[1]",
       {{PixelOffset(319, 199), 30}, {RowByte(0), 60}, {RowByte(1), 90}},
       0,
       199,
       59},
      // Right-below of (319, 198) is R[0], not the burnt (0, 199), here 169.
      {"(319, 198) from R[0]", {{PixelOffset(319, 199), 255}, {RowByte(0), 255}}, 319, 198, 84},
      // (319, 199) reads R[318], R[319] and R[320], the byte after row 200.
      {"(319, 199) from R[318..320]",
       {{RowByte(318), 30}, {RowByte(319), 60}, {RowByte(320), 90}},
       319,
       199,
       59},
      {"(319, 199) from R[320] alone", {{RowByte(320), 255}}, 319, 199, 84},
      {"(319, 199) not from R[317]", {{RowByte(317), 255}}, 319, 199, 0},
  };
  for (const auto& c : cases) {
    FireCanvas fire;
    std::fill(fire.block.begin(), fire.block.begin() + kScreenBytes, 0);
    for (const Heated& h : c.heat)
      fire.Set(h.offset, h.value);
    FirePass(fire.canvas(), fire.row.data());
    EXPECT_EQ(fire.Pixel(c.x, c.y), c.expected) << c.what;
  }
}
}  // namespace
