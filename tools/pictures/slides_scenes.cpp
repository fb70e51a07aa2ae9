// Slides that show a scene: a dusk landscape and a fractal. Each is drawn in
// bands of a cyclic palette laid out for it (sky, haze, hills...), so the
// dissolve's index shifts move every band through the others' colours.
#include <algorithm>
#include <cstdlib>

#include "tools/pictures/fixed_math.h"
#include "tools/pictures/noise.h"
#include "tools/pictures/pictures.h"

namespace pictures {

namespace {

// Landscape palette: 0..128 sky from night blue to the pale sun; 150..232
// hills from haze to near-black plum; 232..255 back to the night blue.
constexpr int kSkyTop = 4;
constexpr int kSkyHorizon = 112;
constexpr int kSunIndex = 127;
constexpr int kMistRise = 14;  // how much paler a range grows down to its foot

constexpr int kHorizon = 128;
constexpr int kSunX = 176;
constexpr int kSunY = 114;
constexpr int kSunRadius = 15;
constexpr int kGlowRadius = 110;
constexpr int kGlowIndex = 40;          // the sky brightens by this much next to the sun
constexpr int kCloudThreshold = 38000;  // noise above this is cloud...
constexpr int kCloudDarkening = 700;    // ... one index darker per this much above it
constexpr int kLakeTop = 164;

int SkyIndex(int x, int y) {
  const int d = ScreenDistance(x - kSunX, y - kSunY) / 256;
  if (d <= kSunRadius) return kSunIndex;
  int index = kSkyTop + (kSkyHorizon - kSkyTop) * y / kHorizon;
  if (d < kGlowRadius) {
    const int near = kGlowRadius - d;
    index += kGlowIndex * near * near / (kGlowRadius * kGlowRadius);
  }
  // Thin streaks of cloud, darker than the sky behind them.
  const int cloud = Fractal(x * kNoiseCell / 90, y * kNoiseCell / 7, 4, 31) - kCloudThreshold;
  if (cloud > 0 && y < kHorizon - 10) index -= cloud / kCloudDarkening;
  return Clamp(index, 0, kSunIndex - 1);
}

// A range of hills: a ridge line of fractal noise, optionally pushed down
// into a valley around kValleyX.
struct Range {
  int base, height, wavelength, colour, valley;
  uint32_t seed;
};

constexpr int kValleyX = 176;
constexpr int kValleyHalfWidth = 150;

void DrawRange(Canvas& c, const Range& range, int bottom) {
  for (int x = 0; x < kWidth; ++x) {
    const int noise = Fractal1D(x * kNoiseCell / range.wavelength, 5, range.seed);
    const int off = std::abs(x - kValleyX) * kOne / kValleyHalfWidth;
    const int valley = range.valley * (kOne - SmoothStep(off)) / kOne;
    const int ridge = range.base - range.height * noise / kNoiseMax + valley;
    for (int y = std::max(ridge, 0); y < bottom; ++y) {
      c.set(x, y, range.colour - std::min(kMistRise, (y - ridge) / 3));
    }
  }
}

}  // namespace

Picture DrawLandscapeSlide() {
  Picture picture;
  picture.palette = CyclicPalette({
      {0, {8, 8, 48}},
      {40, {72, 24, 112}},
      {72, {200, 72, 120}},
      {96, {252, 140, 64}},
      {116, {252, 220, 120}},
      {128, {252, 248, 208}},
      {150, {200, 160, 200}},
      {176, {140, 92, 152}},
      {204, {84, 44, 100}},
      {232, {36, 18, 60}},
  });
  Canvas& c = picture.canvas;
  for (int y = 0; y < kLakeTop; ++y) {
    for (int x = 0; x < kWidth; ++x)
      c.set(x, y, SkyIndex(x, y));
  }
  // Far ranges end at the lake's far shore; the near ones stand in the water
  // at both sides, parted by the valley where the lake lies.
  constexpr Range kFarRanges[] = {
      {130, 26, 150, 152, 0, 11}, {146, 30, 110, 170, 0, 12}, {160, 26, 90, 188, 0, 13}};
  constexpr Range kNearRanges[] = {{176, 44, 80, 210, 70, 14}, {194, 52, 64, 232, 110, 15}};
  for (const Range& range : kFarRanges)
    DrawRange(c, range, kLakeTop);
  for (int y = kLakeTop; y < kHeight; ++y) {
    // The lake mirrors the shore, each row shifted sideways a little: ripples.
    const int depth = y - kLakeTop;
    const int ripple = Sin(depth * depth * kTurn / 40) * (1 + depth / 8) / kOne;
    for (int x = 0; x < kWidth; ++x) {
      c.set(x, y, c.at(Clamp(x + ripple, 0, kWidth - 1), kLakeTop - 1 - depth));
    }
    // The sun's path on the water: broken strokes, wider towards the viewer.
    if (depth % 3 == 2) continue;
    const int half_width = 3 + depth / 3 + Sin(depth * kTurn / 5) * 2 / kOne;
    for (int x = kSunX - half_width; x <= kSunX + half_width; ++x) {
      c.Plot(x, y, kSkyHorizon + 10 - std::abs(x - kSunX) * 24 / (half_width + 1));
    }
  }
  for (const Range& range : kNearRanges)
    DrawRange(c, range, kHeight);
  return picture;
}

namespace {

// Fixed point of the fractal: Q20. z stays below 2^9 until it is seen to
// escape, so z * z fits in 64 bits.
constexpr int kFractalBits = 20;
constexpr int64_t kFractalUnit = int64_t{1} << kFractalBits;

// Smooth escape count of c under z -> z^2 + c as Q16, or -1 if c stays.
int EscapeCount(int64_t cr, int64_t ci, int max_iterations) {
  constexpr int64_t kEscape = int64_t{256} << kFractalBits;  // |z|^2 past which z has escaped
  int64_t zr = 0;
  int64_t zi = 0;
  for (int n = 0; n < max_iterations; ++n) {
    const int64_t zr2 = (zr * zr) >> kFractalBits;
    const int64_t zi2 = (zi * zi) >> kFractalBits;
    const int64_t r2 = zr2 + zi2;
    if (r2 > kEscape) {
      // n + 1 - log2(log2 |z|): continuous across the iteration bands.
      const int log_r = Log2(static_cast<uint64_t>(r2), kFractalBits) / 2;
      return (n + 1) * kOne - Log2(static_cast<uint64_t>(log_r), kOneBits);
    }
    zi = ((zr * zi) >> (kFractalBits - 1)) + ci;
    zr = zr2 - zi2 + cr;
  }
  return -1;
}

constexpr int64_t FromMillionths(int64_t millionths) {
  return millionths * kFractalUnit / 1000000;
}

}  // namespace

Picture DrawFractalSlide() {
  Picture picture;
  picture.palette = CyclicPalette({
      {0, {0, 0, 16}},
      {32, {0, 40, 160}},
      {64, {80, 200, 252}},
      {84, {252, 252, 252}},
      {110, {252, 200, 40}},
      {150, {220, 60, 0}},
      {190, {80, 0, 16}},
      {224, {20, 0, 24}},
  });
  // Seahorse valley of the Mandelbrot set, between its main body and its
  // largest bulb.
  constexpr int64_t kCentreRe = FromMillionths(-743600);
  constexpr int64_t kCentreIm = FromMillionths(131800);
  constexpr int64_t kViewWidth = FromMillionths(20000);
  constexpr int kMaxIterations = 1200;
  constexpr int kIndexPerDoubling = 56;  // index steps each time the escape count doubles
  constexpr int kInsideIndex = 0;
  // Each pixel averages the escape counts of 2x2 points, which keeps the
  // finest filaments from breaking up into single-pixel noise.
  constexpr int kSamples = 2;
  constexpr int64_t kStep = kViewWidth / (kWidth * kSamples);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      int64_t sum = 0;
      int escaped = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const int64_t across = (x - kWidth / 2) * kSamples + sx;
          const int64_t up = (kHeight / 2 - y) * kSamples - sy;
          const int count =
              EscapeCount(kCentreRe + across * kStep,
                          kCentreIm + up * kStep * kAspectNum / kAspectDen, kMaxIterations);
          if (count < 0) continue;
          sum += count;
          ++escaped;
        }
      }
      if (escaped * 2 < kSamples * kSamples) {
        picture.canvas.set(x, y, kInsideIndex);
        continue;
      }
      const uint64_t mean = static_cast<uint64_t>(sum / escaped);
      const int64_t level = int64_t{Log2(mean, kOneBits)} * kIndexPerDoubling;
      picture.canvas.set(x, y, static_cast<int>(level >> kOneBits) & 0xFF);
    }
  }
  return picture;
}

}  // namespace pictures
