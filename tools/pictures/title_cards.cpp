// The two title cards. The opener is held on screen: a sunset over a glowing
// grid, with the group's name in chrome. The splash is only ever seen
// through dissolves, in its own palette and in every slide's, so it is made
// of nothing but smooth index gradients with large index steps at its edges.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tools/pictures/fixed_math.h"
#include "tools/pictures/lettering.h"
#include "tools/pictures/noise.h"
#include "tools/pictures/pictures.h"

namespace pictures {

namespace {

// Opener palette layout.
constexpr int kSkyTop = 1;  // 1..63: sky, night violet down to a hot horizon
constexpr int kSkyBottom = 63;
constexpr int kSunTop = 64;  // 64..95: the sun, yellow down to magenta
constexpr int kSunBottom = 95;
constexpr int kFloorFar = 111;  // 96..111: the floor, dark near, hazy far
constexpr int kFloorNear = 96;
constexpr int kGridFar = 112;  // 112..127: grid lines, faint far, bright near
constexpr int kGridNear = 127;
constexpr int kChromeTop = 128;  // 128..150: chrome, sky half; 151..175: ground half
constexpr int kChromeMid = 150;
constexpr int kChromeLow = 151;
constexpr int kChromeBottom = 175;
constexpr int kOutline = 176;
constexpr int kShadow = 177;
constexpr int kStar = 178;
constexpr int kPresents = 180;  // 180..190: the smaller line's ramp

Palette OpenerPalette() {
  return RampPalette({
      {0, {0, 0, 0}},         {1, {4, 0, 24}},        {24, {28, 4, 72}},
      {42, {104, 16, 116}},   {54, {204, 40, 120}},   {63, {252, 112, 92}},
      {64, {252, 240, 128}},  {80, {252, 152, 60}},   {95, {240, 40, 112}},
      {96, {8, 0, 24}},       {111, {44, 4, 72}},     {112, {64, 20, 120}},
      {127, {252, 88, 224}},  {128, {20, 40, 120}},   {140, {104, 172, 240}},
      {150, {244, 248, 252}}, {151, {52, 24, 16}},    {162, {168, 84, 32}},
      {175, {252, 224, 156}}, {176, {0, 0, 0}},       {177, {12, 0, 32}},
      {178, {252, 252, 252}}, {179, {252, 252, 252}}, {180, {252, 252, 252}},
      {190, {252, 120, 232}}, {255, {252, 120, 232}},
  });
}

// A line of the opener's lettering: where its letters are and how they are
// painted.
struct OpenerLine {
  Mask mask;
  int top, height;
  LetterStyle style;
};

// The name in chrome, the smaller line below it.
std::vector<OpenerLine> OpenerLines() {
  constexpr int kNameScale = 6;
  constexpr int kNameTop = 18;
  OpenerLine name{Mask(), kNameTop, kGlyphPixels * kNameScale, LetterStyle()};
  AddCentredText(name.mask, "snirk", kNameTop, kNameScale);
  name.style.fill_top = kChromeTop;
  name.style.fill_bottom = kChromeMid;
  name.style.split_percent = 56;
  name.style.split_top = kChromeLow;
  name.style.split_bottom = kChromeBottom;
  name.style.highlight = kChromeMid;
  name.style.outline = kOutline;
  name.style.outline_width = 2;
  name.style.shadow = kShadow;
  name.style.shadow_dx = 4;
  name.style.shadow_dy = 4;
  constexpr int kSubScale = 3;
  constexpr int kSubTop = 160;
  OpenerLine presents{Mask(), kSubTop, kGlyphPixels * kSubScale, LetterStyle()};
  AddCentredText(presents.mask, "presents", kSubTop, kSubScale);
  presents.style.fill_top = kPresents;
  presents.style.fill_bottom = kPresents + 10;
  presents.style.outline = kOutline;
  presents.style.outline_width = 2;
  return {name, presents};
}

}  // namespace

Mask OpenerLettering() {
  Mask lettering;
  for (const OpenerLine& line : OpenerLines()) {
    const Mask painted = PaintedArea(line.mask, line.style);
    for (size_t i = 0; i < painted.cells.size(); ++i)
      lettering.cells[i] |= painted.cells[i];
  }
  return lettering;
}

Picture DrawOpener() {
  Picture picture;
  picture.palette = OpenerPalette();
  Canvas& c = picture.canvas;
  constexpr int kHorizon = 132;
  constexpr int kSunX = 160;
  constexpr int kSunY = 108;
  constexpr int kSunRadius = 50;
  // Sky: a vertical ramp, with a few stars in its dark upper part.
  for (int y = 0; y < kHorizon; ++y) {
    const int index = kSkyTop + (kSkyBottom - kSkyTop) * y * y / (kHorizon * kHorizon);
    for (int x = 0; x < kWidth; ++x)
      c.set(x, y, index);
  }
  Rng rng(7);
  for (int i = 0; i < 90; ++i) {
    const int x = rng.Below(kWidth);
    const int y = rng.Below(kHorizon * 2 / 3);
    c.set(x, y, kStar);
  }
  // The sun, its lower part cut by gaps that widen towards the horizon.
  constexpr int kSunTopRow = kSunY - kSunRadius * kAspectDen / kAspectNum;
  constexpr int kGapsFrom = kSunY - 12;
  constexpr int kGapPeriod = 9;
  for (int y = kSunTopRow; y < kHorizon; ++y) {
    const int below = y - kGapsFrom;
    if (below > 0 && below % kGapPeriod < below / kGapPeriod + 1) continue;
    for (int x = kSunX - kSunRadius; x <= kSunX + kSunRadius; ++x) {
      if (ScreenDistance(x - kSunX, y - kSunY) > kSunRadius * 256) continue;
      c.set(x, y, kSunTop + (kSunBottom - kSunTop) * (y - kSunTopRow) / (kHorizon - kSunTopRow));
    }
  }
  // The floor: haze near the horizon, then grid lines in perspective.
  constexpr int kNearestLine = 96;  // rows below the horizon of the nearest cross line
  for (int y = kHorizon; y < kHeight; ++y) {
    // Haze only in the first few rows: the floor darkens fast towards the viewer.
    const int t = std::min(kFloorFar - kFloorNear,
                           (y - kHorizon) * 2 * (kFloorFar - kFloorNear) / (kHeight - kHorizon));
    for (int x = 0; x < kWidth; ++x)
      c.set(x, y, kFloorFar - t);
  }
  auto grid_index = [&](int y) {
    return kGridFar + (kGridNear - kGridFar) * (y - kHorizon) / (kHeight - kHorizon);
  };
  // Cross lines at distances 1, 2, 3... lie at kNearestLine / distance.
  for (int z = 1; z < 64; ++z) {
    const int y = kHorizon + kNearestLine / z;
    if (y < kHeight) {
      for (int x = 0; x < kWidth; ++x)
        c.set(x, y, grid_index(y));
    }
  }
  // Lines running away from the viewer, meeting under the sun.
  constexpr int kSpacing = 40;  // pixels between neighbouring lines at the bottom row
  for (int line = -12; line <= 12; ++line) {
    for (int y = kHorizon + 1; y < kHeight; ++y) {
      const int x = kSunX + line * kSpacing * (y - kHorizon) / (kHeight - kHorizon);
      c.Plot(x, y, grid_index(y));
    }
  }
  c.FillRect(0, kHorizon, kWidth, kHorizon + 1, kGridNear);
  for (const OpenerLine& line : OpenerLines())
    PaintLetters(c, line.mask, line.top, line.height, line.style);
  return picture;
}

Picture DrawSplash() {
  Picture picture;
  // Its own palette: gold, rose and deep blue, cycling.
  picture.palette = CyclicPalette({
      {0, {16, 8, 64}},
      {40, {80, 32, 160}},
      {80, {228, 72, 140}},
      {120, {252, 200, 88}},
      {150, {252, 252, 220}},
      {180, {96, 208, 200}},
      {216, {24, 84, 160}},
  });
  Canvas& c = picture.canvas;
  constexpr int kCentreX = 160;
  constexpr int kCentreY = 100;
  constexpr int kRays = 12;
  constexpr int kRayIndex = 12;        // index steps a ray adds at its crest
  constexpr int kRayStart = 48 * 256;  // radius (1/256 pixel) where rays reach full strength
  constexpr int kLevelStep = 2;
  // Background: slow rings out from the centre, bent into rays.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int r = ScreenDistance(x - kCentreX, y - kCentreY);
      const int angle = Atan2((y - kCentreY) * kAspectNum, (x - kCentreX) * kAspectDen);
      // Rays fade in from the centre, where they would crowd into noise.
      const int crest = kRayIndex * std::min(r, kRayStart) / kRayStart;
      const int rays = Sin(angle * kRays) * crest / (kOne / 256);
      c.set(x, y, Posterised((r * 3 / 4 + rays) >> 8, kLevelStep));
    }
  }
  // The title is one ramp, its outline another, its drop shadow the rings
  // moved on by half a palette: every edge is a jump of many indices, which
  // shows in any smooth palette.
  constexpr int kScale = 8;
  constexpr int kTop = 68;
  constexpr int kTitleFirst = 128;  // the title's ramp, top to bottom
  constexpr int kTitleSpan = 96;
  constexpr int kOutlineFirst = 64;
  constexpr int kOutlineSpan = 48;
  constexpr int kShadowShift = 128;
  Mask title;
  AddCentredText(title, "tjox", kTop, kScale);
  const Mask outline = Grown(title, 3);
  const Mask shadow = Shifted(outline, 5, 5);
  const int height = kGlyphPixels * kScale;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int background = c.at(x, y);
      if (title.at(x, y)) {
        c.set(x, y, kTitleFirst + (y - kTop) * kTitleSpan / height);
      } else if (outline.at(x, y)) {
        c.set(x, y, kOutlineFirst + (y - kTop) * kOutlineSpan / height);
      } else if (shadow.at(x, y)) {
        c.set(x, y, (background + kShadowShift) & 0xFF);
      }
    }
  }
  return picture;
}

}  // namespace pictures
