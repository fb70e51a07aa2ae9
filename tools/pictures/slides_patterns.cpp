// Slides made of one smooth index field each: a plasma, a tunnel, the
// spirals around three charges, and metaballs. Their palettes are cyclic, so
// every index shift of the dissolve reads as colours flowing through the field.
#include "tools/pictures/fixed_math.h"
#include "tools/pictures/pictures.h"

namespace pictures {

namespace {

// A Q16 value as an angle: 1.0 becomes `eighths` eighths of a turn.
int Phase(int q16, int eighths) {
  return static_cast<int>(int64_t{q16} * eighths * (kTurn / 8) / kOne);
}

}  // namespace

Picture DrawPlasmaSlide() {
  Picture picture;
  picture.palette = CyclicPalette({
      {0, {48, 0, 96}},
      {32, {200, 24, 140}},
      {64, {252, 120, 48}},
      {96, {252, 224, 96}},
      {128, {64, 204, 124}},
      {160, {40, 160, 224}},
      {192, {32, 56, 184}},
      {224, {44, 12, 116}},
  });
  // Four slow waves: two plain, one bent by a third wave, one round.
  constexpr int kIndexPerOne = 64;  // index steps per 1.0 of the summed waves
  constexpr int kLevelStep = 4;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int bend = Phase(Sin(x * kTurn / 381), 3);
      const int v =
          Sin(x * kTurn / 233 + 1200) + Sin(y * kTurn / 157 + bend) +
          Sin((x + 2 * y) * kTurn / 311 + 5000) +
          Sin(static_cast<int>(int64_t{ScreenDistance(x - 212, y - 78)} * kTurn / (256 * 97)));
      picture.canvas.set(x, y, Posterised(v * kIndexPerOne / kOne, kLevelStep));
    }
  }
  return picture;
}

Picture DrawTunnelSlide() {
  Picture picture;
  picture.palette = CyclicPalette({
      {0, {0, 8, 40}},
      {40, {0, 60, 160}},
      {80, {60, 200, 240}},
      {100, {240, 248, 252}},
      {122, {252, 204, 64}},
      {162, {200, 92, 20}},
      {204, {64, 12, 44}},
      {232, {12, 0, 32}},
  });
  constexpr int kCentreX = 160;
  constexpr int kCentreY = 96;
  constexpr int kDepthScale = 20000;  // depth in index steps is this over the radius in pixels
  constexpr int kRibs = 16;           // ribs along the walls, bending the rings
  constexpr int kRibIndex = 4;        // how far a rib bends them, in index steps
  constexpr int kFarEnd = 16 * 256;   // inside this radius (1/256 pixel): the light at the far end
  constexpr int kFarEndIndex = 100;   // the palette's white
  constexpr int kLevelStep = 2;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int r = ScreenDistance(x - kCentreX, y - kCentreY);
      if (r < kFarEnd) {
        picture.canvas.set(x, y, kFarEndIndex + r / 512);
        continue;
      }
      const int angle = Atan2((y - kCentreY) * kAspectNum, (x - kCentreX) * kAspectDen);
      // In 1/256 index steps, rounded once at the end: rings spaced by depth,
      // twisted into one helix by the angle, bent by the ribs.
      const int depth = static_cast<int>(int64_t{kDepthScale} * 256 * 256 / r);
      const int twist = angle * 256 * 256 / kTurn;
      const int rib = Sin(angle * kRibs) * kRibIndex / (kOne / 256);
      picture.canvas.set(x, y, Posterised((depth + twist + rib) >> 8, kLevelStep));
    }
  }
  return picture;
}

Picture DrawChargeSpiralsSlide() {
  Picture picture;
  picture.palette = CyclicPalette({
      {0, {0, 40, 56}},
      {48, {0, 136, 120}},
      {88, {140, 220, 100}},
      {112, {240, 252, 200}},
      {136, {100, 200, 232}},
      {184, {20, 72, 168}},
      {224, {8, 20, 72}},
  });
  // Three charges, two positive and one negative. Each adds its potential
  // (log distance) and its angle (one whole palette per turn, so the field
  // stays continuous): together they wind into spirals round each charge.
  struct Charge {
    int x, y, sign;
  };
  constexpr Charge kCharges[] = {{92, 70, 1}, {236, 84, -1}, {150, 150, 1}};
  constexpr int kRingIndex = 72;  // index steps per doubling of the distance
  constexpr int kLevelStep = 2;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      int64_t v = 0;
      for (const Charge& c : kCharges) {
        const int64_t dx = (x - c.x) * kAspectDen;
        const int64_t dy = (y - c.y) * kAspectNum;
        const int64_t d2 = dx * dx + dy * dy + 1;
        // Both terms in Q16 index steps, summed before the one rounding so
        // that the charges' rounding errors cannot speckle the field.
        const int64_t rings = int64_t{Log2(static_cast<uint64_t>(d2), 0)} * kRingIndex / 2;
        const int64_t winding = int64_t{Atan2(dy, dx)} * 256 * kOne / kTurn;
        v += c.sign * (rings + winding);
      }
      picture.canvas.set(x, y, Posterised(static_cast<int>(v >> kOneBits), kLevelStep));
    }
  }
  return picture;
}

Picture DrawMetaballsSlide() {
  Picture picture;
  picture.palette = CyclicPalette({
      {0, {16, 0, 36}},
      {56, {96, 16, 112}},
      {80, {200, 40, 120}},
      {108, {252, 120, 48}},
      {160, {252, 216, 104}},
      {208, {252, 248, 216}},
      {236, {120, 80, 160}},
  });
  struct Ball {
    int x, y, radius;
  };
  constexpr Ball kBalls[] = {{84, 64, 34},   {150, 104, 40}, {226, 70, 30},
                             {250, 150, 26}, {70, 156, 28},  {180, 36, 18}};
  // Field: sum of radius^2 / distance^2; 1.0 on a lone ball's rim.
  constexpr int kGlowTop = 84;  // index at the rim, approached from outside
  constexpr int kRimTop = 112;  // index just inside the rim
  constexpr int kRimWidth = kOne / 10;
  constexpr int kCoreTop = 204;  // the hottest centres stop here, short of the lilac
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      int64_t field = 0;
      for (const Ball& b : kBalls) {
        const int64_t dx = (x - b.x) * kAspectDen;
        const int64_t dy = (y - b.y) * kAspectNum;
        const int64_t r2 = int64_t{b.radius} * b.radius * kAspectDen * kAspectDen;
        field += r2 * kOne / (dx * dx + dy * dy + 1);
      }
      int index;
      if (field < kOne) {
        index = static_cast<int>(field * kGlowTop / kOne);
      } else if (field < kOne + kRimWidth) {
        index = kGlowTop + static_cast<int>((field - kOne) * (kRimTop - kGlowTop) / kRimWidth);
      } else {
        const int64_t inside = field - kOne - kRimWidth;
        index = kRimTop + static_cast<int>(inside * (kCoreTop - kRimTop) / (inside + 2 * kOne));
      }
      picture.canvas.set(x, y, index);
    }
  }
  return picture;
}

}  // namespace pictures
