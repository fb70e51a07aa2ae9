// Frames over the backdrop, and the trails they leave.
#include "wire3d/trail_compositor.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/wire3d/wire3d_fixture.h"
#include "vga/screen_buffers.h"
#include "vga/video_mode.h"
#include "wire3d/edge_shapes.h"
#include "wire3d/projection.h"

namespace {
using wire3d_test::BackdropPixel;
using wire3d_test::FillBackdrop;
using wire3d_test::RunAfterStartUp;
using Buffer = std::vector<uint8_t>;

// Tests how a drawn frame, the trails of earlier frames and a backdrop become one picture, first
// by calling MergeTrails on random bytes, then through ComposeFrame on the virtual machine. The
// ComposeFrame tests work inside RunAfterStartUp, where they fill PictureBuffer and set the shared
// shape, angles, centre and distance before composing. TrailBuffer carries over from one
// ComposeFrame call to the next, so the expected pixels depend on how many frames came before.
Buffer Snapshot(const uint8_t* buffer) {
  return Buffer(buffer, buffer + kScreenBytes);
}

TEST(MergeTrails, GivesWhatThePassColumnByColumnGives) {
  std::mt19937 generator(7);
  std::uniform_int_distribution<int> any_byte(0, 255);
  // Values on both sides of the cut at 10, which random bytes alone would seldom hit.
  std::uniform_int_distribution<int> near_threshold(8, 13);
  Buffer frame(kScreenBytes), trails(kScreenBytes), backdrop(kScreenBytes);
  for (int i = 0; i < kScreenBytes; ++i) {
    frame[i] = static_cast<uint8_t>(i % 3 == 0 ? near_threshold(generator) : any_byte(generator));
    trails[i] = static_cast<uint8_t>(any_byte(generator));
    backdrop[i] = static_cast<uint8_t>(any_byte(generator));
  }
  // The pass written plainly, x outer and y inner.
  Buffer expected_frame = frame, expected_trails = trails;
  for (int x = 0; x < kScreenWidth; ++x) {
    for (int y = 0; y < kScreenHeight; ++y) {
      const int i = y * kScreenWidth + x;
      const uint8_t v = expected_frame[i];
      // A 10 gives way to the backdrop and leaves the old trail byte alone; an 11 stays on screen
      // and leaves a trail of 1. Subtracting below the cut would wrap: 8 - 10 stored in a byte is
      // 254.
      if (v <= 10) {
        expected_frame[i] = backdrop[i];
      } else {
        expected_trails[i] = static_cast<uint8_t>(v - 10);
      }
    }
  }
  // Copied before the call, to show that the pass leaves its third buffer unchanged.
  const Buffer backdrop_before = backdrop;
  MergeTrails(frame.data(), trails.data(), backdrop.data());
  EXPECT_EQ(frame, expected_frame);
  EXPECT_EQ(trails, expected_trails);
  EXPECT_EQ(backdrop, backdrop_before);
}

// Every edge of CurrentShape at the origin: the frame draws one pixel, at the centre.
void ShrinkShapeToAPoint() {
  // Shape indices start at 1, so the loops include the counts themselves.
  for (int e = 1; e <= kEdgeCount; ++e)
    for (int p = 1; p <= kEndpointCount; ++p)
      for (int c = 1; c <= kCoordinateCount; ++c)
        CurrentShape.At(e, p, c) = 0;
  RollAngle = PitchAngle = YawAngle = 0;
  // The projection divides by depth less this distance; with all depths 0, a distance of 0 would
  // leave nothing to divide by.
  ViewDistance = 100;
  CentreY = 100;
}

TEST(ComposeFrame, APixelDrawnOnceFadesThroughThePaletteThenShowsTheBackdrop) {
  VirtualMachine machine;
  std::vector<uint8_t> shown, trail;
  RunAfterStartUp(machine, [&] {
    FillBackdrop(PictureBuffer);
    ShrinkShapeToAPoint();
    CentreX = 160;
    const int pixel = PixelOffset(160, 100);
    for (int frame = 0; frame < 40; ++frame) {
      ComposeFrame();
      // Without this move the point would be redrawn at full colour in each frame and never fade.
      CentreX = 60;  // every later frame draws its point elsewhere
      shown.push_back(VgaScreen[pixel]);
      trail.push_back(TrailBuffer[pixel]);
    }
  });
  const uint8_t backdrop = BackdropPixel(160, 100);
  for (int frame = 0; frame < 40; ++frame) {
    // Frame 0 shows 255 and stores 245; frame 24 shows 15 and stores 5. From frame 25 on, that 5
    // is under the cut, so the backdrop shows and the 5 stays.
    if (frame < 25) {
      EXPECT_EQ(shown[frame], 255 - 10 * frame) << "frame " << frame + 1;
      EXPECT_EQ(trail[frame], 245 - 10 * frame) << "frame " << frame + 1;
    } else {
      EXPECT_EQ(shown[frame], backdrop) << "frame " << frame + 1;
      EXPECT_EQ(trail[frame], 5) << "frame " << frame + 1;
    }
  }
}

TEST(ComposeFrame, ATrailOf11ShowsOnceAndOf10NeverShows) {
  VirtualMachine machine;
  RunAfterStartUp(machine, [&] {
    FillBackdrop(PictureBuffer);
    ShrinkShapeToAPoint();
    CentreX = 160;
    const int eleven = PixelOffset(20, 20);
    const int ten = PixelOffset(30, 40);
    const int zero = PixelOffset(50, 60);
    // Set by hand after start-up, at pixels away from the point drawn at (160, 100).
    TrailBuffer[eleven] = 11;
    TrailBuffer[ten] = 10;
    ComposeFrame();
    EXPECT_EQ(VgaScreen[eleven], 11);
    EXPECT_EQ(TrailBuffer[eleven], 1);
    EXPECT_EQ(VgaScreen[ten], BackdropPixel(30, 40));
    EXPECT_EQ(TrailBuffer[ten], 10);
    EXPECT_EQ(VgaScreen[zero], BackdropPixel(50, 60));
    EXPECT_EQ(TrailBuffer[zero], 0);
    ComposeFrame();
    EXPECT_EQ(VgaScreen[eleven], BackdropPixel(20, 20));
    EXPECT_EQ(TrailBuffer[eleven], 1);
    EXPECT_EQ(VgaScreen[ten], BackdropPixel(30, 40));
    EXPECT_EQ(TrailBuffer[ten], 10);
  });
}

TEST(ComposeFrame, TheFirstFrameIsTheBackdropWithTheNewLines) {
  VirtualMachine machine;
  RunAfterStartUp(machine, [&] {
    FillBackdrop(PictureBuffer);
    RollAngle = 30;
    PitchAngle = 20;
    YawAngle = 10;
    CentreX = 160;
    CentreY = 100;
    ViewDistance = 60;
    ComposeFrame();
    int line_pixels = 0;
    for (int i = 0; i < kScreenBytes; ++i) {
      // The backdrop runs from 20 to 120, so a pixel of the line colour can only come from a line.
      if (VgaScreen[i] == kLineColour) {
        ++line_pixels;
        // A failed ASSERT returns from this lambda only, so the shut-down in RunAfterStartUp still
        // follows.
        ASSERT_EQ(TrailBuffer[i], 245) << "pixel " << i;
      } else {
        ASSERT_EQ(VgaScreen[i], PictureBuffer[i]) << "pixel " << i;
        ASSERT_EQ(TrailBuffer[i], 0) << "pixel " << i;
      }
    }
    // Keeps the test from passing on a frame with almost no lines.
    EXPECT_GT(line_pixels, 200);
    EXPECT_EQ(Snapshot(WorkBuffer), Snapshot(VgaScreen));
  });
}

TEST(ComposeFrame, TheBackdropIsOnlyReadAndTheEdgesOfTheScreenShowIt) {
  VirtualMachine machine;
  RunAfterStartUp(machine, [&] {
    FillBackdrop(PictureBuffer);
    const Buffer backdrop = Snapshot(PictureBuffer);
    CentreX = 160;
    CentreY = 100;
    // These show that lines came right up to the border; otherwise an untouched row 0 and column 0
    // would prove little.
    bool reached_row_1 = false, reached_column_1 = false;
    // The cube tumbling as the scene turns it, close enough to cross the
    // screen's edges with its lines.
    for (int t = 0; t <= 110; ++t) {
      RollAngle = static_cast<int16_t>(3 * t);
      PitchAngle = static_cast<int16_t>(3 * t);
      YawAngle = static_cast<int16_t>(151 - t);
      // Runs from 152 down to -68.
      ViewDistance = static_cast<int16_t>(152 - 2 * t);
      ComposeFrame();
      for (int x = 0; x < kScreenWidth; ++x) {
        ASSERT_EQ(VgaScreen[PixelOffset(x, 0)], backdrop[PixelOffset(x, 0)]) << "t " << t;
        reached_row_1 |= TrailBuffer[PixelOffset(x, 1)] != 0;
      }
      for (int y = 0; y < kScreenHeight; ++y) {
        ASSERT_EQ(VgaScreen[PixelOffset(0, y)], backdrop[PixelOffset(0, y)]) << "t " << t;
        reached_column_1 |= TrailBuffer[PixelOffset(1, y)] != 0;
      }
      // Trails come only from lines: 255 less a whole number of fade steps.
      for (int i = 0; i < kScreenBytes; ++i)
        ASSERT_TRUE(TrailBuffer[i] == 0 || TrailBuffer[i] % 10 == 5) << "pixel " << i;
    }
    EXPECT_TRUE(reached_row_1);
    EXPECT_TRUE(reached_column_1);
    EXPECT_EQ(Snapshot(PictureBuffer), backdrop);
  });
}
}  // namespace
