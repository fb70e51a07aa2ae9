// The whole wireframe scene on the virtual machine, as the screen copies see it.
#include "wire3d/wireframe_scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "clock/tick_clock.h"
#include "platform/keyboard.h"
#include "platform/timer.h"
#include "tests/wire3d/wire3d_fixture.h"
#include "vga/screen_buffers.h"
#include "wire3d/edge_shapes.h"
#include "wire3d/projection.h"

namespace {
using wire3d_test::FillBackdrop;
using wire3d_test::RunAfterStartUp;
using wire3d_test::ShapeDistance;

// TickCount when the scene starts, as after the banner and the opener.
constexpr uint16_t kTicksBeforeScene = 300;
// A pause before the scene, so that a key scheduled early is down by then.
constexpr uint16_t kLeadInMs = 100;
constexpr double kMorphRounding = 1e-9;

// The frame of a morph whose screen is kept, counting from 1: the second,
// in which two corners lie close enough to half a pixel that a perspective
// scale off by one in 256 moves one of them.
constexpr int kKeptMorphFrame = 2;

// What one copy to the screen showed, and the variables it was drawn from.
// The screen itself is kept only for the scene's first frame and for frame
// kKeptMorphFrame of its first morph.
struct Frame {
  TimeUnits time;
  int16_t roll, pitch, yaw, distance;
  EdgeShape shape;
  std::vector<uint8_t> screen;
};

struct SceneRun {
  int exit_code = -1;
  bool esc_down_at_start = false;
  TimeUnits start = 0, end = 0;
  std::vector<Frame> frames;
  EdgeShape shape_at_start{}, shape_at_end{};
};

SceneRun PlayScene(const std::vector<std::pair<TimeUnits, uint8_t>>& keys) {
  SceneRun run;
  VirtualMachine machine;
  for (const auto& [time, code] : keys)
    machine.ScheduleKey(time, code);
  bool in_scene = false;
  int frames_off_the_start_shape = 0;
  machine.OnScreenCopy([&](const DisplayFrame& frame) {
    if (!in_scene) return;
    Frame seen{frame.time, RollAngle, PitchAngle, YawAngle, ViewDistance, CurrentShape, {}};
    if (ShapeDistance(CurrentShape, run.shape_at_start) > 0) ++frames_off_the_start_shape;
    if (run.frames.empty() || frames_off_the_start_shape == kKeptMorphFrame) {
      seen.screen.assign(frame.state.video_memory, frame.state.video_memory + kScreenBytes);
    }
    run.frames.push_back(std::move(seen));
  });
  run.exit_code = RunAfterStartUp(machine, [&] {
    FillBackdrop(PictureBuffer);
    DelayMs(kLeadInMs);
    run.esc_down_at_start = ReadScanCode() == kScanEscPress;
    run.shape_at_start = CurrentShape;
    TickCount = kTicksBeforeScene;
    run.start = machine.Now();
    in_scene = true;
    RunWireframeScene();
    in_scene = false;
    run.end = machine.Now();
    run.shape_at_end = CurrentShape;
  });
  return run;
}

const SceneRun& SceneWithoutKeys() {
  static const SceneRun run = PlayScene({});
  return run;
}

// The swing value a frame was drawn with: the distance is always 152 - 2t.
int SwingOf(const Frame& frame) {
  return (152 - frame.distance) / 2;
}

struct Morph {
  size_t first, last;  // frame indices
};

// Runs of frames whose shape differs from the frame before: the morphs.
std::vector<Morph> MorphsOf(const SceneRun& run) {
  std::vector<Morph> morphs;
  const EdgeShape* before = &run.shape_at_start;
  for (size_t i = 0; i < run.frames.size(); ++i) {
    const bool changed = ShapeDistance(run.frames[i].shape, *before) > 0;
    if (changed) {
      if (!morphs.empty() && morphs.back().last + 1 == i) {
        morphs.back().last = i;
      } else {
        morphs.push_back({i, i});
      }
    }
    before = &run.frames[i].shape;
  }
  return morphs;
}

EdgeShape RealShape(const IntegerEdgeShape& shape) {
  EdgeShape real;
  ConvertShape(shape, real);
  return real;
}

TEST(WireframeScene, MorphsFiveTimesInOrderInExactly64Frames) {
  const SceneRun& run = SceneWithoutKeys();
  ASSERT_EQ(run.exit_code, 0);
  const std::vector<Morph> morphs = MorphsOf(run);
  ASSERT_EQ(morphs.size(), 5u);
  const EdgeShape cube = RealShape(CubeEdges);
  const EdgeShape star = RealShape(StarEdges);
  const std::pair<const EdgeShape*, const EdgeShape*> order[] = {
      {&cube, &star},
      {&star, &DodecagonShape},
      {&DodecagonShape, &HexagonPairShape},
      {&HexagonPairShape, &cube},
      {&cube, &star}};
  for (size_t m = 0; m < morphs.size(); ++m) {
    const auto [start, target] = order[m];
    const Morph& morph = morphs[m];
    EXPECT_EQ(morph.last - morph.first + 1, 64u) << "morph " << m + 1;
    ASSERT_GT(morph.first, 0u);
    const Frame& before = run.frames[morph.first - 1];
    EXPECT_LT(ShapeDistance(before.shape, *start), kMorphRounding) << "morph " << m + 1;
    // Frame k of the morph is the stored start shape with a 64th of the way
    // added k times, exactly (no interpolation, nothing carried over from
    // the shape on screen): the first frame is 1/64 of the way, the last the
    // target to within rounding.
    EdgeShape moved = *start;
    for (size_t i = morph.first; i <= morph.last; ++i) {
      for (int e = 1; e <= kEdgeCount; ++e)
        for (int p = 1; p <= kEndpointCount; ++p)
          for (int c = 1; c <= kCoordinateCount; ++c)
            moved.At(e, p, c) += (target->At(e, p, c) - start->At(e, p, c)) / 64;
      ASSERT_EQ(ShapeDistance(run.frames[i].shape, moved), 0)
          << "morph " << m + 1 << " frame " << i;
    }
    EXPECT_LT(ShapeDistance(run.frames[morph.last].shape, *target), kMorphRounding);
    // The shape changes in place: the angles hold through the morph and the
    // loop frame that follows it shows the target once more.
    ASSERT_LT(morph.last + 1, run.frames.size());
    const Frame& after = run.frames[morph.last + 1];
    EXPECT_EQ(ShapeDistance(after.shape, run.frames[morph.last].shape), 0);
    for (size_t i = morph.first; i <= morph.last + 1; ++i) {
      EXPECT_EQ(run.frames[i].roll, after.roll) << "frame " << i;
      EXPECT_EQ(run.frames[i].pitch, after.pitch) << "frame " << i;
      EXPECT_EQ(run.frames[i].yaw, after.yaw) << "frame " << i;
      EXPECT_EQ(run.frames[i].distance, after.distance) << "frame " << i;
    }
  }
  // The scene ends with the loop frame after the fifth morph, on the star.
  EXPECT_EQ(morphs.back().last + 2, run.frames.size());
  EXPECT_LT(ShapeDistance(run.shape_at_end, star), kMorphRounding);
}

TEST(WireframeScene, SwingsDownFiveTimesAndUpFourTimes) {
  const SceneRun& run = SceneWithoutKeys();
  const std::vector<Morph> morphs = MorphsOf(run);
  std::vector<bool> in_morph(run.frames.size(), false);
  for (const Morph& morph : morphs)
    for (size_t i = morph.first; i <= morph.last; ++i)
      in_morph[i] = true;

  // The first frame: t is the tick count as found, the angles wrapped to 0.
  const Frame& first = run.frames.front();
  EXPECT_EQ(first.roll, 0);
  EXPECT_EQ(first.pitch, 0);
  EXPECT_EQ(first.yaw, 0);
  EXPECT_EQ(first.distance, 152 - 2 * kTicksBeforeScene);

  int falling_halves = 1, rising_halves = 0, bottom_turns = 0;
  bool falling = true;
  int previous = SwingOf(first);
  for (size_t i = 1; i < run.frames.size(); ++i) {
    if (in_morph[i]) continue;
    const Frame& frame = run.frames[i];
    const int t = SwingOf(frame);
    EXPECT_EQ(152 - 2 * t, frame.distance) << "frame " << i;
    // Within a swing the angles follow t unwrapped.
    if (t >= 0 && t <= 110) {
      EXPECT_EQ(frame.roll, 3 * t) << "frame " << i;
      EXPECT_EQ(frame.pitch, 3 * t) << "frame " << i;
      EXPECT_EQ(frame.yaw, 151 - t) << "frame " << i;
    }
    if (falling) {
      EXPECT_LE(t, previous) << "frame " << i;
      if (t <= 0) {
        ++bottom_turns;
        falling = false;
        // The turn at the bottom is the pass of a morph.
        EXPECT_TRUE(i > 0 && in_morph[i - 1]) << "frame " << i;
      }
    } else {
      EXPECT_GE(t, previous) << "frame " << i;
      if (t >= 110) {
        ++rising_halves;
        ++falling_halves;
        falling = true;
      }
    }
    previous = t;
  }
  EXPECT_EQ(falling_halves, 5);
  EXPECT_EQ(rising_halves, 4);
  EXPECT_EQ(bottom_turns, 5);
  // The first falling half starts at the turn value less the ticks that came
  // since the first pass reset the clock; a rising half from the ticks the
  // morph took: 65 frames of one refresh period each, about 17 ticks.
  const int64_t ticks_by_second_frame = run.frames[1].time / kTickPeriod - run.start / kTickPeriod;
  EXPECT_EQ(SwingOf(run.frames[1]), 110 - ticks_by_second_frame);
  const int rising_start = SwingOf(run.frames[morphs[0].last + 2]);
  EXPECT_GE(rising_start, 16);
  EXPECT_LE(rising_start, 18);
}

// A pixel of a kept frame, worked out by hand, and whether a line of this
// frame covers it.
struct PinnedPixel {
  int x, y;
  bool lit;
};

void ExpectPinned(const Frame& frame, const std::vector<PinnedPixel>& pixels, const char* which) {
  ASSERT_EQ(frame.screen.size(), static_cast<size_t>(kScreenBytes)) << which;
  for (const PinnedPixel& pixel : pixels) {
    const uint8_t shown = frame.screen[PixelOffset(pixel.x, pixel.y)];
    if (pixel.lit) {
      EXPECT_EQ(shown, kLineColour) << which << ": (" << pixel.x << ", " << pixel.y << ")";
    } else {
      EXPECT_NE(shown, kLineColour) << which << ": (" << pixel.x << ", " << pixel.y << ")";
    }
  }
}

// Where the lines fall on the screen, from the shape table, the angles and the
// projection worked out by hand: column = 256 x' / d + 160 and row =
// 256 y' / d + 100, rounded, with d = z' - distance; then the line rule (a
// line starts and stops at its endpoints' pixels, and steps across its minor
// axis once the error term, starting at half the major length, reaches it).
TEST(WireframeScene, ItsLinesFallWhereTheProjectionPutsTheCorners) {
  const SceneRun& run = SceneWithoutKeys();
  const std::vector<Morph> morphs = MorphsOf(run);
  ASSERT_FALSE(morphs.empty());

  // The first frame: the cube unturned (all three angles wrapped to 0),
  // distance 152 - 2 * 300 = -448. The square at z = -10 has d = 438 and
  // 2560 / 438 = 5.84, the one at z = +10 d = 458 and 5.59: both land on
  // columns 154 and 166 and rows 94 and 106, one 13 x 13 outline.
  const Frame& first = run.frames.front();
  ASSERT_EQ(first.roll, 0);
  ASSERT_EQ(first.pitch, 0);
  ASSERT_EQ(first.yaw, 0);
  ASSERT_EQ(first.distance, -448);
  ExpectPinned(first,
               {
                   {154, 94, true},    // corner (-10, -10, -10): 160 - 5.84, 100 - 5.84
                   {155, 94, true},    // edge 1 leaves it along row 94
                   {154, 95, true},    // edge 2 leaves it down column 154
                   {153, 94, false},   // nothing is drawn left of the corner
                   {154, 93, false},   // nor above it
                   {166, 106, true},   // corner (10, 10, -10): 160 + 5.84, 100 + 5.84
                   {167, 106, false},  // edge 3 stops at it
                   {166, 107, false},  // edge 4 stops at it
                   {155, 95, false},   // inside the outline
               },
               "the first frame");

  // The second frame of the first morph: each endpoint is the cube's moved
  // 2/64 of the way to the star's. The angles are those of the bottom of the
  // swing: roll and pitch 0, yaw 151, distance 152, so with c = cos 151 =
  // -0.87462 and s = sin 151 = 0.48481, x' = c x - s z, y' = y, z' = s x + c z.
  const Frame& morph = run.frames[morphs[0].first + kKeptMorphFrame - 1];
  ASSERT_EQ(morph.roll, 0);
  ASSERT_EQ(morph.pitch, 0);
  ASSERT_EQ(morph.yaw, 151);
  ASSERT_EQ(morph.distance, 152);
  ExpectPinned(morph,
               {
                   // Edge 1, endpoint 1: (-9.6875, -10, -9.6875), x' 13.1695, z' 3.7763,
                   // d -148.2237: column 137.25, row 117.27. Edge 1 runs from here
                   // along row 117 to (167, 117); nothing is drawn before it.
                   {137, 117, true},
                   {138, 117, true},
                   {136, 117, false},
                   // Edge 6, endpoint 2: (-9.6875, 10, 9.375), x' 3.9278, z' -12.8962,
                   // d -164.8962: column 153.90, row 84.48. The edge ends here.
                   {154, 84, true},
                   {154, 83, false},
                   // Edge 10, endpoint 1: (-10, 9.6875, 9.375), x' 4.2011, z' -13.0477,
                   // d -165.0477: column 153.48, row 84.97. Edge 10 runs to (138, 83):
                   // 15 columns and 2 rows, so its next pixel keeps the row.
                   {153, 85, true},
                   {152, 85, true},
                   // Edge 5, endpoint 2: (9.6875, -9.6875, 9.375), x' -13.0180, z'
                   // -3.5030, d -155.5030: column 181.43, row 115.95. Edge 5 comes from
                   // (154, 115), 27 columns and 1 row, and steps down to row 116 at
                   // its 14th step of 27; nothing is drawn past its end.
                   {181, 116, true},
                   {180, 116, true},
                   {182, 116, false},
                   // Edge 12, endpoint 2: (10, -10, -9.375), x' -4.2011, z' 13.0477,
                   // d -138.9523: column 167.74, row 118.42. Edge 12 comes from
                   // (181, 115), 13 columns and 3 rows: the pixel before its last
                   // is (169, 118).
                   {168, 118, true},
                   {169, 118, true},
                   {167, 118, false},
                   // Edge 2 runs from (-10, -10, -9.6875), column 136.81, row 117.25,
                   // to (-9.375, 10, -9.6875), column 137.70, row 82.71: from
                   // (137, 117) to (138, 83), 34 rows and one column. The error term
                   // starts at 17 and reaches 34 at step 17, row 100: the column
                   // changes there and nowhere else.
                   {137, 101, true},
                   {138, 100, true},
                   {138, 101, false},
                   {137, 100, false},
               },
               "the morph's second frame");
}

TEST(WireframeScene, EscHeldBeforeTheSceneEndsItAfterItsFirstFrame) {
  const SceneRun run = PlayScene({{kUnitsPerMillisecond, kScanEscPress}});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(run.esc_down_at_start);
  ASSERT_EQ(run.frames.size(), 1u);
  EXPECT_EQ(run.frames[0].distance, 152 - 2 * kTicksBeforeScene);
  EXPECT_EQ(ShapeDistance(run.shape_at_end, run.shape_at_start), 0);
}

TEST(WireframeScene, EscReleasedDoesNotEndIt) {
  const SceneRun& full = SceneWithoutKeys();
  const SceneRun run = PlayScene({{kUnitsPerMillisecond, kScanEscPress},
                                  {2 * kUnitsPerMillisecond, kScanEscPress | kScanReleaseBit}});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_FALSE(run.esc_down_at_start);
  EXPECT_EQ(run.frames.size(), full.frames.size());
  EXPECT_EQ(run.end - run.start, full.end - full.start);
}

TEST(WireframeScene, EscIsLookedAtOnlyAfterLoopFrames) {
  const SceneRun& full = SceneWithoutKeys();
  const std::vector<Morph> morphs = MorphsOf(full);
  ASSERT_EQ(morphs.size(), 5u);
  const Morph& morph = morphs[1];
  const TimeUnits press = full.frames[morph.first + 5].time;
  const TimeUnits release = full.frames[morph.last - 5].time;

  // Pressed and released within a morph: missed, the scene plays in full.
  const SceneRun missed =
      PlayScene({{press, kScanEscPress}, {release, kScanEscPress | kScanReleaseBit}});
  EXPECT_EQ(missed.exit_code, 0);
  EXPECT_EQ(missed.frames.size(), full.frames.size());
  EXPECT_EQ(missed.end - missed.start, full.end - full.start);

  // Pressed within a morph and held: the loop frame after the morph is the last.
  const SceneRun held = PlayScene({{press, kScanEscPress}});
  EXPECT_EQ(held.exit_code, 0);
  EXPECT_EQ(held.frames.size(), morph.last + 2);

  // Pressed during a swing: the scene ends after the frame during which it came.
  const size_t swing_frame = morphs[2].first - 40;
  const SceneRun swing = PlayScene({{full.frames[swing_frame].time + 1, kScanEscPress}});
  EXPECT_EQ(swing.frames.size(), swing_frame + 1);
}
}  // namespace
