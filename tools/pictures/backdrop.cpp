// The backdrop: a dark volcanic valley under a sky that burns at its top
// edge. Its palette is one ramp from black through deep red, orange and
// yellow to white at 255, the colour of the wireframe's lines, so that
// their trails (245, 235, ... 15) cool from white to dark red over it.
// Three things it must serve besides looking calm:
// - its top row feeds the second fire, so row 0 is hot (150..254) and uneven;
// - the credits text is drawn over rows 140..195 in index 55, so rows
//   135..199 stay well below 55;
// - the trails must stand out, so most of it is dark.
#include <algorithm>
#include <cstdlib>

#include "tools/pictures/fixed_math.h"
#include "tools/pictures/noise.h"
#include "tools/pictures/pictures.h"

namespace pictures {

namespace {

constexpr int kTopMin = 150;  // row 0 runs between these
constexpr int kTopMax = 254;
constexpr int kGlowBottom = 40;  // the burning band fades out by this row
constexpr int kSkyHeat = 12;     // the dim red of the open sky
constexpr int kSmokeTop = 50;    // where the valley's glow on the smoke starts to show
constexpr int kUnderglow = 34;   // how much it adds at the mountains' feet
constexpr int kRidgeBase = 120;
constexpr int kFloorTop = 135;  // from here down nothing is brighter than kFloorLimit
constexpr int kFloorLimit = 30;
constexpr int kCraterX = 232;  // the volcano on the far range
constexpr int kCraterY = 66;
constexpr int kCraterHalfWidth = 7;
constexpr int kPlumeHeat = 100;
constexpr int kPlumeLength = 70;  // rows the plume rises before it fades out
constexpr int kLava = 120;

// A plume of lit smoke leaning away from the crater, thinning as it rises.
int PlumeHeat(int x, int y, int cloud) {
  const int rise = kCraterY + 4 - y;
  if (rise <= 0 || rise >= kPlumeLength) return 0;
  const int axis = kCraterX + rise * rise / 40;
  const int half_width = 9 + rise;
  const int off = std::abs(x - axis);
  if (off >= half_width) return 0;
  const int along = (kPlumeLength - rise) * kOne / kPlumeLength;
  return kPlumeHeat * (half_width - off) / half_width * along / kOne * cloud / kNoiseMax;
}

// The sky: a band of burning cloud along the top edge cooling quickly to a
// dim red, drifts of smoke, and the valley's glow on the smoke low down.
int SkyHeat(int x, int y) {
  const int cloud = Fractal(x * kNoiseCell / 48, y * kNoiseCell / 14, 5, 901);
  const int fall = std::max(0, kGlowBottom - y) * kOne / kGlowBottom;  // 1 at the top, 0 below
  const int band = 110 * SmoothStep(fall) / kOne + 90 * fall / kOne * fall / kOne;
  const int rise = Clamp((y - kSmokeTop) * kOne / (kRidgeBase - kSmokeTop), 0, kOne);
  const int under = kUnderglow * SmoothStep(rise) / kOne;
  const int drift = (cloud - kNoiseMax / 2) * (24 + 60 * fall / kOne) / kNoiseMax;
  return Clamp(kSkyHeat + band + under + drift + PlumeHeat(x, y, cloud), 2, 250);
}

struct Range {
  int base, height, wavelength, colour, rim;
  uint32_t seed;
};

int Ridge(const Range& range, int x) {
  return range.base -
         range.height * Fractal1D(x * kNoiseCell / range.wavelength, 6, range.seed) / kNoiseMax;
}

}  // namespace

Picture DrawBackdrop() {
  Picture picture;
  picture.palette = RampPalette({
      {0, {0, 0, 0}},
      {40, {72, 0, 8}},
      {90, {176, 20, 0}},
      {140, {244, 100, 0}},
      {190, {252, 200, 24}},
      {230, {252, 244, 152}},
      {255, {255, 255, 255}},
  });
  Canvas& c = picture.canvas;
  for (int y = 0; y < kFloorTop; ++y) {
    for (int x = 0; x < kWidth; ++x)
      c.set(x, y, SkyHeat(x, y));
  }
  // Row 0 feeds the second fire: hot, and uneven so its flames flicker.
  for (int x = 0; x < kWidth; ++x) {
    const int flicker = Fractal1D(x * kNoiseCell / 10, 4, 3) * (kTopMax - kTopMin) / kNoiseMax;
    c.set(x, 0, kTopMin + flicker);
  }
  // The far range with the volcano, its peaks rimmed by the glow.
  constexpr Range kFar = {kRidgeBase - 6, 50, 90, 9, 30, 41};
  for (int x = 0; x < kWidth; ++x) {
    const int off = std::abs(x - kCraterX);
    const int rough = Fractal1D(x * kNoiseCell / 12, 3, 43) * 8 / kNoiseMax;
    const int cone = kCraterY + rough + std::max(0, off - kCraterHalfWidth) * 3 / 4;
    const int ridge = std::min(Ridge(kFar, x), cone);
    for (int y = ridge; y < kFloorTop; ++y) {
      int index = y - ridge < 2 ? kFar.rim : kFar.colour;
      if (off < kCraterHalfWidth + 2 && y - ridge < 3) {
        index = kLava - off * 6 - (y - ridge) * 12;  // the crater's lip glows
      }
      c.set(x, y, index);
    }
  }
  // Lava creeping down the volcano's flanks, cooling as it goes.
  constexpr int kLavaRows = 44;
  for (int side = -1; side <= 1; side += 2) {
    for (int down = 3; down < kLavaRows; ++down) {
      const int y = kCraterY + down;
      const int wander = Sin(down * kTurn / 13 + side * 900) * 2 / kOne;
      const int x = kCraterX + side * (3 + down * 5 / 8) + wander;
      if (c.at(x, y) != kFar.colour) continue;  // only on the mountain's face
      c.set(x, y, std::max(24, kLava - 10 - down * 2));
    }
  }
  // The valley floor: dark rock, with a faint lava river winding to the front.
  for (int y = kFloorTop; y < kHeight; ++y) {
    const int depth = y - kFloorTop;
    const int centre = 150 + Sin(depth * kTurn / 90 + 3000) * 60 / kOne;
    const int glow_width = 6 + depth / 5;
    for (int x = 0; x < kWidth; ++x) {
      const int rock = 2 + Fractal(x * kNoiseCell / 20, y * kNoiseCell / 8, 4, 77) * 9 / kNoiseMax;
      const int off = std::abs(x - centre);
      const int river = off < glow_width ? kFloorLimit - 6 - off * 14 / glow_width : 0;
      c.set(x, y, std::min(kFloorLimit, std::max(rock, river)));
    }
  }
  // The near range, black but for a faint rim, its foot hiding where the
  // river comes out of the far valley.
  constexpr Range kNear = {kFloorTop + 2, 36, 60, 3, 12, 42};
  constexpr int kNearFoot = kFloorTop + 10;
  for (int x = 0; x < kWidth; ++x) {
    const int ridge = Ridge(kNear, x);
    for (int y = ridge; y < kNearFoot; ++y)
      c.set(x, y, y - ridge < 2 ? kNear.rim : kNear.colour);
  }
  return picture;
}

}  // namespace pictures
