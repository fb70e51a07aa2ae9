// The sixth slide: a mirror sphere and a matte one on a chequered floor under
// a clear sky, ray traced in fixed point. Sky and floor lie in the palette's
// blue and orange bands, which meet in a pale mist at the horizon, so the far
// floor fades into the sky instead of breaking up into noise.
#include <algorithm>
#include <cstdlib>

#include "tools/pictures/fixed_math.h"
#include "tools/pictures/pictures.h"

namespace pictures {

namespace {

// Scene units are Q16: kOne is one floor tile.
struct Vec {
  int64_t x, y, z;
};

Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec Scaled(Vec a, int64_t s) {
  return {a.x * s / kOne, a.y * s / kOne, a.z * s / kOne};
}
int64_t Dot(Vec a, Vec b) {
  return (a.x * b.x + a.y * b.y + a.z * b.z) / kOne;
}
Vec Normalised(Vec a) {
  const int64_t length = ISqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return {a.x * kOne / length, a.y * kOne / length, a.z * kOne / length};
}

struct Sphere {
  Vec centre;
  int64_t radius;
  bool mirror;
};

// Thousandths of a tile as scene units.
constexpr int64_t U(int thousandths) {
  return int64_t{kOne} * thousandths / 1000;
}

const Sphere kSpheres[] = {
    {{U(-900), U(1000), U(1800)}, U(1000), true},
    {{U(1350), U(700), U(700)}, U(700), false},
};

const Vec kLight = {U(-500), U(800), U(-350)};  // towards the light, not yet normalised

constexpr int kMist = 64;          // palette entry where the blue and orange bands meet
constexpr int kTileContrast = 40;  // index distance of the near tiles from the mist
constexpr int kSkyZenith = 2;
constexpr int kMatteLit = 104;   // fully lit orange
constexpr int kMatteDark = 150;  // unlit rust
constexpr int kMaxBounces = 3;
constexpr int kHalfContrastAt = 6;   // tiles this far away show half the contrast of near ones
constexpr int kShadowOnBlue = -20;   // index change of a shaded blue tile: darker blue
constexpr int kShadowOnOrange = 36;  // and of a shaded orange tile: down to rust

// Distance along the ray (dir normalised) to where it enters the sphere, or
// -1. Hits closer than a thousandth of a tile are ignored, so that a ray
// leaving a sphere's surface does not find that surface again.
int64_t HitSphere(const Sphere& s, Vec origin, Vec dir) {
  const Vec oc = origin - s.centre;
  const int64_t b = Dot(oc, dir);
  const int64_t c = Dot(oc, oc) - s.radius * s.radius / kOne;
  const int64_t disc = b * b / kOne - c;
  if (disc < 0) return -1;
  const int64_t t = -b - ISqrt(disc * kOne);
  return t > U(1) ? t : -1;
}

// The first sphere along the ray and its distance, or nullptr.
const Sphere* Nearest(Vec origin, Vec dir, int64_t& distance) {
  const Sphere* nearest = nullptr;
  for (const Sphere& s : kSpheres) {
    const int64_t t = HitSphere(s, origin, dir);
    if (t > 0 && (nearest == nullptr || t < distance)) {
      nearest = &s;
      distance = t;
    }
  }
  return nearest;
}

// The palette index seen along a ray: a sphere, the sky or the floor.
int Trace(Vec origin, Vec dir, int bounces) {
  const Vec light = Normalised(kLight);
  int64_t t = 0;
  const Sphere* sphere = Nearest(origin, dir, t);
  if (sphere != nullptr) {
    const Vec point = origin + Scaled(dir, t);
    const Vec normal = Normalised(point - sphere->centre);
    if (sphere->mirror && bounces < kMaxBounces) {
      const Vec reflected = dir - Scaled(normal, 2 * Dot(dir, normal));
      return Trace(point, Normalised(reflected), bounces + 1);
    }
    const int64_t lit = std::max<int64_t>(0, Dot(normal, light));
    const Vec half = Normalised(light - dir);
    int64_t specular = std::max<int64_t>(0, Dot(normal, half));
    for (int i = 0; i < 5; ++i)
      specular = specular * specular / kOne;  // ^32: a small bright highlight
    const int index = kMatteDark - static_cast<int>(lit * (kMatteDark - kMatteLit) / kOne);
    return index - static_cast<int>(specular * (kMatteLit - kMist) / kOne);
  }
  if (dir.y >= 0) {
    // Sky: mist at the horizon, deepening to night blue overhead.
    const int rise = static_cast<int>(std::min<int64_t>(kOne, dir.y * 3));
    return kMist - (kMist - kSkyZenith) * SmoothStep(rise) / kOne;
  }
  const int64_t floor_t = -origin.y * kOne / dir.y;
  const Vec point = origin + Scaled(dir, floor_t);
  const bool dark_tile = (((point.x >> kOneBits) + (point.z >> kOneBits)) & 1) != 0;
  // Tiles fade towards the mist with distance: the far floor meets the sky.
  const int64_t distance = floor_t / kOne;
  const int contrast =
      static_cast<int>(kTileContrast * kHalfContrastAt / (kHalfContrastAt + distance));
  int index = dark_tile ? kMist - contrast : kMist + contrast;
  int64_t ignored = 0;
  if (Nearest(point, light, ignored) != nullptr)
    index += dark_tile ? kShadowOnBlue : kShadowOnOrange;
  return index;
}

}  // namespace

Picture DrawSpheresSlide() {
  Picture picture;
  picture.palette = CyclicPalette({
      {0, {4, 8, 40}},
      {24, {20, 52, 136}},
      {48, {112, 160, 220}},
      {64, {236, 236, 240}},
      {80, {252, 204, 124}},
      {104, {244, 124, 32}},
      {128, {172, 60, 20}},
      {150, {100, 28, 24}},
      {190, {60, 12, 60}},
      {224, {20, 4, 52}},
  });
  const Vec eye = {0, U(1300), U(-4200)};
  constexpr int kFocal = 230;  // pixels from the eye to the screen
  constexpr int kTilt = 50;    // the view looks down a little: pixels of shift at the centre
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int64_t up = int64_t{kHeight / 2 - y - kTilt} * kOne * kAspectNum / kAspectDen;
      const Vec dir = Normalised({int64_t{x - kWidth / 2} * kOne, up, int64_t{kFocal} * kOne});
      picture.canvas.set(x, y, Trace(eye, dir, 0) & 0xFF);
    }
  }
  return picture;
}

}  // namespace pictures
