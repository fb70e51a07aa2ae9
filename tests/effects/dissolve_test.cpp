// The colour-index dissolve, as the screen shows it.
#include "effects/dissolve.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/timer.h"
#include "platform/virtual/machine.h"
#include "clock/tick_clock.h"
#include "vga/screen_buffer.h"
#include "vga/screen_buffers.h"
#include "vga/video_mode.h"

namespace {
using Screen = std::vector<uint8_t>;

struct DissolveRun {
  Screen picture, spare;
  Screen picture_after, spare_after, work_after;
  std::vector<Screen> copies;     // the screen after every copy into it
  std::vector<Screen> refreshes;  // the screen at every refresh
  std::vector<TimeUnits> copy_times;
  TimeUnits length = 0;
};

// A picture whose first pixels are the cases that matter, then every index.
Screen TestPicture() {
  Screen picture(kScreenBytes);
  for (int i = 0; i < kScreenBytes; ++i)
    picture[i] = static_cast<uint8_t>(i * 37 + i / 320);
  picture[0] = 0;
  picture[1] = 40;
  picture[2] = 39;
  picture[3] = 255;
  return picture;
}

DissolveRun PlayDissolve() {
  DissolveRun run;
  run.picture = TestPicture();
  run.spare.assign(kScreenBytes, 0);
  for (int i = 0; i < kScreenBytes; ++i)
    run.spare[i] = static_cast<uint8_t>(i % 320);
  VirtualMachine machine;
  machine.OnScreenCopy([&](const DisplayFrame& frame) {
    run.copies.emplace_back(frame.state.video_memory, frame.state.video_memory + kScreenBytes);
    run.copy_times.push_back(frame.time);
  });
  machine.OnRefresh([&](const DisplayFrame& frame) {
    run.refreshes.emplace_back(frame.state.video_memory, frame.state.video_memory + kScreenBytes);
  });
  machine.Run([&] {
    InstallTickHandler(TickHook);
    SetVideoMode(kModeGraphics);
    ObtainScreenBuffers();
    std::copy(run.picture.begin(), run.picture.end(), PictureBuffer);
    std::copy(run.spare.begin(), run.spare.end(), SpareBuffer);
    const TimeUnits start = machine.Now();
    Dissolve();
    run.length = machine.Now() - start;
    run.picture_after.assign(PictureBuffer, PictureBuffer + kScreenBytes);
    run.spare_after.assign(SpareBuffer, SpareBuffer + kScreenBytes);
    run.work_after.assign(WorkBuffer, WorkBuffer + kScreenBytes);
    ReleaseScreenBuffers();
  });
  return run;
}

Screen Shifted(const Screen& picture, int shift) {
  Screen shifted(picture.size());
  for (size_t i = 0; i < picture.size(); ++i) {
    shifted[i] = static_cast<uint8_t>(picture[i] - shift);
  }
  return shifted;
}

TEST(Dissolve, ShowsTheIndicesCyclingThenTheInterludeThenSliding) {
  const DissolveRun run = PlayDissolve();
  // 200 cycling steps, the interlude, 40 sliding steps.
  ASSERT_EQ(run.copies.size(), 241u);
  for (int step = 1; step <= 200; ++step) {
    ASSERT_EQ(run.copies[step - 1], Shifted(run.picture, 10 * step)) << "cycling step " << step;
  }
  EXPECT_EQ(run.copies[0][0], 246);         // index 0 after the first step
  EXPECT_EQ(run.copies[127], run.picture);  // step 128: the picture exactly as loaded
  EXPECT_EQ(run.copies[199], Shifted(run.picture, -48));
  EXPECT_EQ(run.copies[200], run.spare);  // the interlude
  for (int step = 1; step <= 40; ++step) {
    ASSERT_EQ(run.copies[200 + step], Shifted(run.picture, step)) << "sliding step " << step;
  }
  const Screen& last = run.copies.back();
  EXPECT_EQ(last[0], 216);
  EXPECT_EQ(last[1], 0);
  EXPECT_EQ(last[2], 255);
  EXPECT_EQ(last[3], 215);
}

TEST(Dissolve, EveryStepIsSeenOnTheDisplayAndTheInterludeHolds200Ms) {
  const DissolveRun run = PlayDissolve();
  // What the display showed, refresh by refresh, with repeats folded.
  std::vector<Screen> seen;
  std::vector<int> held;
  for (const Screen& screen : run.refreshes) {
    if (seen.empty() || seen.back() != screen) {
      seen.push_back(screen);
      held.push_back(0);
    }
    ++held.back();
  }
  ASSERT_EQ(seen.size(), 241u);
  for (size_t i = 0; i < seen.size(); ++i)
    EXPECT_EQ(seen[i], run.copies[i]) << "step " << i;
  // Cycling steps go back to back, one refresh each. The dissolve starts on a
  // refresh instant, so the interlude is seen at every refresh of its own copy's
  // time, the 200 ms and the first sliding step's 30 ms delay.
  for (int step = 0; step < 200; ++step)
    EXPECT_EQ(held[step], 1) << "cycling step " << step + 1;
  EXPECT_EQ(held[200], (kRefreshPeriod + 230 * kUnitsPerMillisecond) / kRefreshPeriod);
  // Time: 241 copies at one refresh each, 200 ms, and 40 delays of 30 ms.
  EXPECT_EQ(run.length, 241 * kRefreshPeriod + 1400 * kUnitsPerMillisecond);
  EXPECT_EQ(run.copy_times[201] - run.copy_times[200], kRefreshPeriod + 230 * kUnitsPerMillisecond);
}

TEST(Dissolve, LeavesThePictureAndTheInterludeUnchangedAndWorkShiftedBy40) {
  const DissolveRun run = PlayDissolve();
  EXPECT_EQ(run.picture_after, run.picture);
  EXPECT_EQ(run.spare_after, run.spare);
  EXPECT_EQ(run.work_after, Shifted(run.picture, 40));
}
}  // namespace
