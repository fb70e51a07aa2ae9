// The block copy, the buffers' set-up and the visible screen.
#include "vga/copy_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/virtual/machine.h"
#include "vga/screen_buffer.h"
#include "vga/screen_buffers.h"
#include "vga/video_mode.h"

namespace {
// The small counts lie on and around multiples of 4, where a copy that works in larger units could
// drop or add bytes. The last two are a full screen and one byte less.
TEST(CopyBuffer, CopiesExactlyCountBytesForAnyCount) {
  constexpr uint8_t kGuard = 0xEE;
  for (uint16_t count : {0, 1, 3, 4, 7, 8, 63999, 64000}) {
    // Four bytes more than the largest count, so even a full-screen copy has guard bytes behind
    // it.
    std::vector<uint8_t> source(64004);
    // Values run up from 1 and wrap at 256. After 64000 bytes the next one is 1, not 0xEE, so
    // copying one byte too many is seen.
    std::iota(source.begin(), source.end(), 1);
    std::vector<uint8_t> destination(64004, kGuard);
    CopyBuffer(source.data(), destination.data(), count);
    EXPECT_TRUE(std::equal(source.begin(), source.begin() + count, destination.begin()))
        << "count " << count;
    EXPECT_TRUE(std::all_of(destination.begin() + count, destination.end(),
                            [](uint8_t b) { return b == kGuard; }))
        << "count " << count << " wrote past the end";
  }
}

// Copies between buffers and from the screen must take no time. The single copy to the screen
// takes one refresh period and is the only one counted.
TEST(CopyBuffer, ACopyToTheScreenTakesTheAdapterTimeAndOthersNone) {
  VirtualMachine machine;
  // Starts at -1, so the 0 expected below can only come from the assignment inside the run.
  TimeUnits after_off_screen_copies = -1;
  machine.Run([&] {
    SetVideoMode(kModeGraphics);
    ObtainScreenBuffers();
    CopyBuffer(WorkBuffer, SpareBuffer, kScreenBytes);
    CopyBuffer(VgaScreen, WorkBuffer, kScreenBytes);
    after_off_screen_copies = machine.Now();
    CopyBuffer(WorkBuffer, VgaScreen, kScreenBytes);
    ReleaseScreenBuffers();
  });
  EXPECT_EQ(after_off_screen_copies, 0);
  EXPECT_EQ(machine.Now(), kRefreshPeriod);
  EXPECT_EQ(machine.ScreenCopies(), 1);
}

// The contents are examined before the buffers are released. Afterwards the saved pointers serve
// only to compare addresses.
TEST(ScreenBuffers, AreDistinctAndAllZeroAfterSetUp) {
  VirtualMachine machine;
  bool all_zero = false;
  std::vector<uint8_t*> buffers;
  machine.Run([&] {
    SetVideoMode(kModeGraphics);
    ObtainScreenBuffers();
    buffers = {WorkBuffer, TrailBuffer, PictureBuffer, SpareBuffer, VgaScreen};
    all_zero = std::all_of(buffers.begin(), buffers.end(), [](const uint8_t* b) {
      return std::all_of(b, b + kScreenBytes, [](uint8_t v) { return v == 0; });
    });
    ReleaseScreenBuffers();
  });
  EXPECT_TRUE(all_zero);
  for (size_t i = 0; i < buffers.size(); ++i) {
    for (size_t j = i + 1; j < buffers.size(); ++j) {
      // Two ranges are apart when one ends at or before the start of the other, so buffers that
      // touch are allowed.
      const bool apart =
          buffers[i] + kScreenBytes <= buffers[j] || buffers[j] + kScreenBytes <= buffers[i];
      EXPECT_TRUE(apart) << "buffers " << i << " and " << j << " overlap";
    }
  }
  EXPECT_EQ(machine.HeapBytesInUse(), 0u);
}

TEST(ScreenBuffers, CopyingTheScreenOutAndBackLeavesItAsItWas) {
  VirtualMachine machine;
  std::vector<uint8_t> before, after;
  machine.Run([&] {
    SetVideoMode(kModeGraphics);
    ObtainScreenBuffers();
    // Each row is the one above with 193 added, modulo 256, so a copy displaced by a row would not
    // match.
    for (int i = 0; i < kScreenBytes; ++i)
      VgaScreen[i] = static_cast<uint8_t>(i * 7 + i / 320);
    before.assign(VgaScreen, VgaScreen + kScreenBytes);
    CopyBuffer(VgaScreen, SpareBuffer, kScreenBytes);
    // Without clearing the screen, the test would pass even if the copy back did nothing.
    ClearBuffer(VgaScreen);
    CopyBuffer(SpareBuffer, VgaScreen, kScreenBytes);
    after.assign(VgaScreen, VgaScreen + kScreenBytes);
    ReleaseScreenBuffers();
  });
  EXPECT_EQ(before, after);
}

// The pixel is set before the mode changes, so setting graphics mode again has something to clear.
TEST(VideoMode, Mode13hStartsBlackWithEveryPixelZero) {
  VirtualMachine machine;
  machine.Run([] {
    SetVideoMode(kModeGraphics);
    VgaScreen[123] = 9;
    SetVideoMode(kModeText);
    SetVideoMode(kModeGraphics);
  });
  const DisplayState& display = machine.Display();
  EXPECT_EQ(display.mode, kModeGraphics);
  EXPECT_TRUE(std::all_of(display.video_memory, display.video_memory + kScreenBytes,
                          [](uint8_t v) { return v == 0; }));
  // The parts are unsigned, so their sum is 0 only if all three are.
  EXPECT_EQ(display.dac[0][0] + display.dac[0][1] + display.dac[0][2], 0);
}
}  // namespace
