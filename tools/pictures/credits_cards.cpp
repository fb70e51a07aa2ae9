// The three credits cards, each faded out as soon as it is shown: large
// lettering over a picture, in palette bands laid out for each card.
#include <algorithm>
#include <cstdlib>

#include "tools/pictures/fixed_math.h"
#include "tools/pictures/lettering.h"
#include "tools/pictures/noise.h"
#include "tools/pictures/pictures.h"

namespace pictures {

namespace {

// The indices a line of lettering is painted in: a ramp from the glyph
// cells' top row to their bottom row, an outline and a drop shadow.
struct Ink {
  int top, bottom, outline, shadow;
};

void Letter(Canvas& c, std::string_view text, int y, int scale, const Ink& ink) {
  Mask mask;
  AddCentredText(mask, text, y, scale);
  LetterStyle style;
  style.fill_top = ink.top;
  style.fill_bottom = ink.bottom;
  style.outline = ink.outline;
  style.outline_width = scale >= 4 ? 2 : 1;
  style.shadow = ink.shadow;
  style.shadow_dx = scale >= 4 ? 3 : 2;
  style.shadow_dy = style.shadow_dx;
  PaintLetters(c, mask, y, kGlyphPixels * scale, style);
}

}  // namespace

Picture DrawCreditsCard() {
  constexpr int kSpaceTop = 0;  // 0..63: space, darkest at the top
  constexpr int kSpaceBottom = 63;
  constexpr int kNightSide = 64;  // 64..124: the planet, night side to day side
  constexpr int kDaySide = 124;
  constexpr int kLimb = 127;       // its bright rim of air
  constexpr int kFirstStar = 180;  // 180..183: stars, dim to bright
  constexpr int kStarShades = 4;
  constexpr Ink kGold = {128, 159, 176, 177};
  constexpr Ink kIce = {160, 175, 176, 177};
  Picture picture;
  picture.palette = RampPalette({
      {0, {0, 0, 8}},
      {63, {16, 24, 72}},
      {64, {4, 8, 24}},
      {100, {24, 64, 120}},
      {120, {120, 200, 240}},
      {127, {236, 248, 252}},
      {128, {252, 252, 200}},
      {144, {252, 196, 64}},
      {159, {156, 72, 12}},
      {160, {232, 244, 252}},
      {175, {96, 152, 220}},
      {176, {0, 0, 0}},
      {177, {0, 0, 16}},
      {180, {96, 96, 120}},
      {183, {252, 252, 252}},
      {255, {252, 252, 252}},
  });
  Canvas& c = picture.canvas;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      c.set(x, y, kSpaceTop + (kSpaceBottom - kSpaceTop) * y / kHeight);
  }
  Rng rng(11);
  for (int i = 0; i < 160; ++i) {
    const int x = rng.Below(kWidth);
    const int y = rng.Below(kHeight);
    c.set(x, y, kFirstStar + rng.Below(kStarShades));
  }
  // A planet below the frame: its limb arcs across the lower part, lit
  // from the upper left, darkening into its night side.
  constexpr int kPlanetX = 120;
  constexpr int kPlanetY = 340;
  constexpr int kPlanetRadius = 220;
  constexpr int kDusk = 60;  // pixels in from the limb over which the light fades
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int depth = kPlanetRadius - ScreenDistance(x - kPlanetX, y - kPlanetY) / 256;
      if (depth < 0) continue;
      if (depth < 2) {
        c.set(x, y, kLimb - depth * 3);
        continue;
      }
      const int light = 100 - depth * 36 / kDusk + (kPlanetX - x) / 40;
      c.set(x, y, Clamp(light, kNightSide, kDaySide));
    }
  }
  Letter(c, "credits", 16, 5, kGold);
  Letter(c, "code", 76, 2, kIce);
  Letter(c, "graphics", 94, 2, kIce);
  Letter(c, "vobbel", 120, 4, kGold);
  return picture;
}

Picture DrawGroupCard() {
  constexpr int kRayLight = 0;  // 0..47 and 48..95: the sunburst's two tones, fading outwards
  constexpr int kRayDark = 48;
  constexpr int kRayFade = 47;
  constexpr int kCore = 96;  // 96..127: its white-hot centre
  constexpr int kCoreSpan = 31;
  constexpr Ink kBlueChrome = {128, 159, 160, 161};
  Picture picture;
  picture.palette = RampPalette({
      {0, {252, 220, 120}},
      {47, {120, 8, 24}},
      {48, {252, 176, 64}},
      {95, {88, 0, 40}},
      {96, {252, 252, 232}},
      {127, {252, 224, 120}},
      {128, {244, 252, 252}},
      {140, {96, 176, 244}},
      {159, {8, 24, 96}},
      {160, {0, 0, 0}},
      {161, {40, 0, 16}},
      {255, {40, 0, 16}},
  });
  Canvas& c = picture.canvas;
  constexpr int kCentreX = 160;
  constexpr int kCentreY = 92;
  constexpr int kRays = 18;
  constexpr int kCoreRadius = 26;
  constexpr int kFadeDistance = 200;  // pixels past the core over which the rays darken
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int r = ScreenDistance(x - kCentreX, y - kCentreY) / 256;
      if (r < kCoreRadius) {
        c.set(x, y, kCore + r * kCoreSpan / kCoreRadius);
        continue;
      }
      const int angle = Atan2((y - kCentreY) * kAspectNum, (x - kCentreX) * kAspectDen);
      const int ray = angle * kRays / kTurn;
      const int fade = std::min(kRayFade, (r - kCoreRadius) * kRayFade / kFadeDistance);
      c.set(x, y, (ray % 2 == 0 ? kRayLight : kRayDark) + fade);
    }
  }
  Letter(c, "snirk", 50, 6, kBlueChrome);
  Letter(c, "zorbak", 134, 3, kBlueChrome);
  return picture;
}

Picture DrawTheEndCard() {
  constexpr int kVelvetLit = 60;  // 0..63: velvet, fold in shadow to fold in light
  constexpr int kVelvetLast = 63;
  constexpr int kVelvetBase = 8;
  constexpr int kFringe = 95;  // 64..95: gold trim, dark to bright
  constexpr int kRod = 88;
  constexpr Ink kGold = {96, 127, 128, 129};
  Picture picture;
  picture.palette = RampPalette({
      {0, {16, 0, 4}},
      {40, {140, 8, 24}},
      {63, {236, 72, 72}},
      {64, {72, 40, 4}},
      {80, {220, 168, 48}},
      {95, {252, 236, 160}},
      {96, {252, 252, 220}},
      {110, {252, 204, 72}},
      {127, {140, 64, 8}},
      {128, {0, 0, 0}},
      {129, {8, 0, 0}},
      {255, {8, 0, 0}},
  });
  Canvas& c = picture.canvas;
  constexpr int kFoldWidth = 26;  // pixels from one fold to the next at the top
  constexpr int kValance = 30;    // rows of the pelmet across the top, at its shortest
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The folds fan out a little towards the floor, and sway.
      const int sway = Sin(y * kTurn / 170 + x * kTurn / 900) * 5 / kOne;
      const int spread = (x - kWidth / 2) * 256 / (256 + y);
      const int shade = (Cos((spread + sway) * kTurn / kFoldWidth) + kOne) / 2;  // 0..1
      const int up = (kHeight - y) / 20;  // darker up in the fly tower
      c.set(x, y,
            Clamp(kVelvetBase + (kVelvetLit - kVelvetBase) * shade / kOne - up, 0, kVelvetLast));
    }
  }
  // The pelmet: a scalloped valance on a gold rod, with a gold fringe.
  for (int x = 0; x < kWidth; ++x) {
    const int scallop = kValance + (Cos(x * kTurn / 64) + kOne) * 6 / kOne;
    for (int y = 0; y < scallop; ++y) {
      const int shade = (Cos((x * 3 + y * 2) * kTurn / 140) + kOne) * 22 / kOne;
      c.set(x, y, std::min(kVelvetLast, kVelvetBase + shade + y / 3));
    }
    for (int y = scallop; y < scallop + 4; ++y)
      c.set(x, y, kFringe - (y - scallop) * 8);
    c.set(x, 2, kRod);
  }
  Letter(c, "the end", 70, 5, kGold);
  Letter(c, "thanks", 134, 3, kGold);
  return picture;
}

}  // namespace pictures
