// The last slide: a spiral galaxy among stars. The show types a mock prompt
// over it in index 255 after its dissolve has left every index shifted down
// by 40, so the palette is a ramp from black (0) to light grey (255) and
// the picture keeps to indices that are still dark after that shift.
#include <algorithm>
#include <cstdlib>

#include "tools/pictures/fixed_math.h"
#include "tools/pictures/noise.h"
#include "tools/pictures/pictures.h"

namespace pictures {

namespace {

constexpr int kBackground = 44;  // empty sky: black once shifted down by 40
constexpr int kCoreIndex = 176;  // the brightest the galaxy gets
constexpr int kCentreX = 206;    // right of the middle, clear of the prompt at the top left
constexpr int kCentreY = 104;
constexpr int kTiltNum = 5;  // the disc is seen at a slant: its short axis is 5/12 of its long one
constexpr int kTiltDen = 12;
constexpr int kRotation = kTurn * 9 / 100;
constexpr int kDiscScale = 70;  // pixels over which the disc's light halves
constexpr int kBulgeScale = 10;
constexpr int kWinding = kTurn * 3 / 10;  // how far an arm turns each time the radius doubles
constexpr int kStars = 420;
constexpr int kStarsWithRays = 11;  // every kStars / this star has a small cross of light

void Brighten(Canvas& c, int x, int y, int amount) {
  if (Canvas::Contains(x, y)) c.set(x, y, std::min(255, c.at(x, y) + amount));
}

// The galaxy's light at a pixel, Q16: an exponential disc, brighter along
// two logarithmic spiral arms and broken by dust, plus a small bright bulge.
int64_t GalaxyLight(int x, int y) {
  const int64_t dx = (x - kCentreX) * kAspectDen;
  const int64_t dy = (y - kCentreY) * kAspectNum;
  const int64_t u = (dx * Cos(kRotation) + dy * Sin(kRotation)) / kOne;
  const int64_t v = (-dx * Sin(kRotation) + dy * Cos(kRotation)) / kOne * kTiltDen / kTiltNum;
  const int64_t r = ISqrt(u * u + v * v) / kAspectDen + 1;  // pixels, in the disc's plane
  const int64_t wound = int64_t{Log2(static_cast<uint64_t>(r), 0)} * kWinding / kOne;
  const int spiral = static_cast<int>(2 * (Atan2(v, u) - wound));
  const int64_t arm = (Cos(spiral) + kOne) / 2;  // 0 between the arms, 1 on them
  const int64_t arm_cubed = arm * arm / kOne * arm / kOne;
  const int64_t dust = Fractal(x * kNoiseCell / 24, y * kNoiseCell / 24, 4, 77);
  const int64_t disc = Exp2(-static_cast<int>(r * kOne / kDiscScale));
  const int64_t bulge = Exp2(-static_cast<int>(r * kOne / kBulgeScale));
  return disc * (kOne / 5 + arm_cubed * 4 / 5) / kOne * dust * 2 / kNoiseMax + bulge;
}

}  // namespace

Picture DrawGalaxySlide() {
  Picture picture;
  picture.palette = RampPalette({
      {0, {0, 0, 0}},
      {32, {4, 4, 28}},
      {64, {16, 12, 56}},
      {96, {52, 20, 84}},
      {128, {112, 44, 108}},
      {160, {184, 96, 124}},
      {192, {236, 168, 140}},
      {224, {248, 224, 196}},
      {255, {232, 232, 232}},
  });
  Canvas& c = picture.canvas;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int haze =
          Fractal(x * kNoiseCell / 70, y * kNoiseCell / 70, 3, 5) / 6000;  // faint nebula
      const int light = static_cast<int>(GalaxyLight(x, y) * (kCoreIndex - kBackground) / kOne);
      c.set(x, y, std::min(kCoreIndex, kBackground + haze + light));
    }
  }
  Rng rng(2024);
  for (int i = 0; i < kStars; ++i) {
    const int x = rng.Below(kWidth);
    const int y = rng.Below(kHeight);
    const int glow = 60 + rng.Below(60);
    Brighten(c, x, y, glow);
    if (i % (kStars / kStarsWithRays) != 0) continue;
    for (int d = 1; d <= 2; ++d) {
      const int fade = glow / (2 * d);
      Brighten(c, x - d, y, fade);
      Brighten(c, x + d, y, fade);
      Brighten(c, x, y - d, fade);
      Brighten(c, x, y + d, fade);
    }
  }
  return picture;
}

}  // namespace pictures
