// The virtual machine's clock, events, outputs and limits.
#include "platform/virtual/machine.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/console.h"
#include "platform/fatal_error.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace {
// Small programs run as callbacks inside a VirtualMachine, and the tests then check what the
// machine recorded: its clock, scripted events, transcripts, memory use and display. Hooks, limits
// and scheduled events are set before Run; inside it the program calls free platform functions
// that take no machine argument. Time is virtual and exact, so nearly every timing check is an
// equality. The tick counter is global because the handler is a plain function without captures,
// and each test that uses it resets it just before installing the handler.
int ticks_seen = 0;
void CountTick() {
  ++ticks_seen;
}

TEST(VirtualClock, TicksFallOnTheirInstantsFromInstallation) {
  VirtualMachine machine;
  std::vector<TimeUnits> tick_times;
  machine.Run([&] {
    DelayMs(7);  // installation need not fall on a tick instant of the machine
    const TimeUnits installed = machine.Now();
    ticks_seen = 0;
    InstallTickHandler(CountTick);
    for (int k = 1; k <= 1000; ++k) {
      // The clock moves only through calls into the machine, so an empty loop here would never see
      // a tick.
      while (ticks_seen < k)
        IdleTurn();
      tick_times.push_back(machine.Now() - installed);
    }
  });
  ASSERT_EQ(tick_times.size(), 1000u);
  // The first tick comes a full period after installation, about 54.9 ms, not at installation
  // itself; hence k starts at 1 and is stored at index k - 1.
  for (int k = 1; k <= 1000; ++k)
    EXPECT_EQ(tick_times[k - 1], TickInstant(k)) << "tick " << k;
  // 1000 ticks take 1000 * 65536 / 1193182 s.
  EXPECT_NEAR(UnitsToSeconds(tick_times.back()), 1000.0 * 65536 / 1193182, 1e-9);
}

TEST(VirtualClock, DelaysAdvanceExactlyAndTicksGoOnMeanwhile) {
  VirtualMachine machine;
  machine.Run([&] {
    ticks_seen = 0;
    InstallTickHandler(CountTick);
    DelayMs(8000);
  });
  // The handler calls made during the wait add nothing to it: the program is charged its 8000 ms
  // and no more.
  EXPECT_EQ(machine.Now(), 8000 * kUnitsPerMillisecond);
  // 8 s hold 145.65 tick periods.
  EXPECT_EQ(ticks_seen, 145);
}

TEST(VirtualClock, RefreshesComeAtTheRateOfMode13h) {
  VirtualMachine machine;
  std::vector<TimeUnits> refresh_times;
  machine.OnRefresh([&](const DisplayFrame& frame) { refresh_times.push_back(frame.time); });
  // No video mode is set here, and the refreshes come all the same.
  machine.Run([] { DelayMs(10000); });
  // 70.086 refreshes a second: 700 in ten seconds, each on its exact instant.
  ASSERT_EQ(refresh_times.size(), 700u);
  // Ten seconds hold 700.86 periods, so 700 whole ones. Time 0 is not a refresh, which is why
  // entry n is refresh n + 1.
  for (size_t n = 0; n < refresh_times.size(); ++n) {
    EXPECT_EQ(refresh_times[n], RefreshInstant(static_cast<int64_t>(n) + 1));
  }
  EXPECT_NEAR(1.0 / UnitsToSeconds(kRefreshPeriod), 25175000.0 / (800 * 449), 1e-9);
}

TEST(VirtualClock, EachWholeScreenCopyCostsOneRefresh) {
  VirtualMachine machine;
  std::vector<uint8_t> first_pixel_at_refresh;
  machine.OnRefresh([&](const DisplayFrame& frame) {
    first_pixel_at_refresh.push_back(frame.state.video_memory[0]);
  });
  machine.Run([&] {
    AdapterSetMode(0x13);
    for (int step = 1; step <= 50; ++step) {
      // The pixel must be written before the cost is charged: the refresh falls at the end of the
      // copy's period and has to find this step's value, so refresh 1 sees 1 and refresh 50 sees
      // 50.
      AdapterVideoMemory()[0] = static_cast<uint8_t>(step);
      AdapterCopyCost(64000);
    }
  });
  // A charge of 64000 bytes counts as a screen copy by itself, although the program wrote a single
  // byte.
  EXPECT_EQ(machine.ScreenCopies(), 50);
  EXPECT_EQ(machine.Now(), 50 * kRefreshPeriod);
  // Back-to-back whole-screen copies are seen one per refresh, none lost or doubled.
  ASSERT_EQ(first_pixel_at_refresh.size(), 50u);
  for (int step = 1; step <= 50; ++step)
    EXPECT_EQ(first_pixel_at_refresh[step - 1], step);
}

TEST(VirtualClock, AdapterCostIsInProportionToTheBytes) {
  VirtualMachine machine;
  machine.Run([] { AdapterCopyCost(16000); });
  // 16000 of a screen's 64000 bytes is a quarter, so the charge is a quarter of a refresh period.
  EXPECT_EQ(machine.Now(), kRefreshPeriod / 4);
}

TEST(VirtualClock, ARunPastOneVirtualHourIsStoppedAsAHang) {
  VirtualMachine machine;
  const int code = machine.Run([] {
    // This loop has no exit of its own, so Run can return only because the machine breaks off the
    // program from within a wait.
    for (;;)
      DelayMs(60000);
  });
  EXPECT_EQ(code, kHangExitCode);
  EXPECT_TRUE(machine.Hung());
  EXPECT_NE(machine.ErrorTranscript().find("hang"), std::string::npos);
  EXPECT_LE(machine.Now(), kLongestRun);
}

TEST(VirtualEvents, ScriptedKeysChangeTheScanCodeAtTheirTime) {
  VirtualMachine machine;
  machine.ScheduleKey(SecondsToUnits(1.0), kScanEscPress);
  machine.ScheduleKey(SecondsToUnits(1.1), kScanEscPress | kScanReleaseBit);
  std::vector<uint8_t> codes;
  machine.Run([&] {
    // Each reading comes before its wait, so sample i is taken at i * 50 ms. Sample 20 falls
    // exactly on 1000 ms and must already be the press: an event due at the instant a wait ends
    // has happened when the program goes on.
    for (int ms = 0; ms < 1300; ms += 50) {
      codes.push_back(ReadScanCode());
      DelayMs(50);
    }
  });
  // Sampled every 50 ms: nothing until 1.0 s, the press until 1.1 s, then the release.
  for (size_t i = 0; i < codes.size(); ++i) {
    const int ms = static_cast<int>(i) * 50;
    // The release is the press code with the release bit added: 1 + 128 = 129. A code stays
    // readable until the next key event replaces it.
    const uint8_t expected = ms < 1000 ? 0 : ms < 1100 ? 1 : 129;
    EXPECT_EQ(codes[i], expected) << "at " << ms << " ms";
  }
}

TEST(VirtualEvents, ProbesSeeTheDisplayAtTheirInstant) {
  VirtualMachine machine;
  uint8_t seen = 0;
  // 500 ms lies inside the second wait, from 400 to 800 ms, so the probe fires in mid-wait and
  // finds 9; 7 has been overwritten and 11 is not yet written.
  machine.ProbeAt(SecondsToUnits(0.5),
                  [&](const DisplayFrame& frame) { seen = frame.state.video_memory[100]; });
  machine.Run([] {
    AdapterSetMode(0x13);
    AdapterVideoMemory()[100] = 7;
    DelayMs(400);
    AdapterVideoMemory()[100] = 9;
    DelayMs(400);
    AdapterVideoMemory()[100] = 11;
  });
  EXPECT_EQ(seen, 9);
}

TEST(VirtualEvents, EveryWaitShowsTheDisplayAsTheShowLeavesIt) {
  VirtualMachine machine;
  struct Seen {
    TimeUnits time;
    uint8_t pixel;
  };
  std::vector<Seen> seen;
  // The hook is called as a wait begins, before the clock moves, so the first frame bears time 0
  // and not 10 ms. The charge for a copy and an idle turn count as waits too, which makes three
  // frames.
  machine.OnWait([&](const DisplayFrame& frame) {
    seen.push_back({frame.time, frame.state.video_memory[0]});
  });
  machine.Run([] {
    AdapterSetMode(0x13);
    AdapterVideoMemory()[0] = 1;
    DelayMs(10);
    AdapterVideoMemory()[0] = 2;
    AdapterCopyCost(64000);
    AdapterVideoMemory()[0] = 3;
    IdleTurn();
    AdapterVideoMemory()[0] = 4;  // no wait follows: never handed over
  });
  const TimeUnits after_copy = 10 * kUnitsPerMillisecond + kRefreshPeriod;
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].time, 0);
  EXPECT_EQ(seen[0].pixel, 1);
  EXPECT_EQ(seen[1].time, 10 * kUnitsPerMillisecond);
  EXPECT_EQ(seen[1].pixel, 2);
  EXPECT_EQ(seen[2].time, after_copy);
  EXPECT_EQ(seen[2].pixel, 3);
}

TEST(VirtualOutputs, FatalErrorEndsTheRunWithItsCodeAndLine) {
  VirtualMachine machine;
  bool went_on = false;
  const int code = machine.Run([&] {
    // Control does not come back from this call. Run returns the code given here, and the error
    // line is built from the code and the text.
    FatalError(2, "LoadPcx gfxdata\\opener.pcx");
    went_on = true;
  });
  EXPECT_EQ(code, 2);
  EXPECT_FALSE(went_on);
  EXPECT_EQ(machine.ErrorTranscript(), "Runtime error 2 at LoadPcx gfxdata\\opener.pcx.\n");
}

TEST(VirtualOutputs, APendingBreakIsActedOnAtTheNextConsoleWrite) {
  VirtualMachine machine;
  machine.ScheduleBreak(SecondsToUnits(0.5));
  bool second_write_done = false;
  const int code = machine.Run([&] {
    ConsoleWrite("one");
    DelayMs(1000);  // the break comes in here, and nothing happens yet
    ConsoleWrite("two");
    second_write_done = true;
  });
  EXPECT_EQ(code, 255);
  EXPECT_FALSE(second_write_done);
  // The write that meets the break loses its own text: ^C and a line end stand where "two" would
  // have been.
  EXPECT_EQ(machine.ConsoleTranscript(), "one^C\r\n");
  EXPECT_EQ(machine.Now(), 1000 * kUnitsPerMillisecond);
}

TEST(VirtualMemory, TheLimitRefusesABlockThatWouldPassIt) {
  VirtualMachine machine;
  // One block of 64000 fits, two would need 128000. The refusal is a null pointer, not a fatal
  // error, so the program can go on and release the first block.
  machine.SetMemoryLimit(100000);
  void* first = nullptr;
  void* second = nullptr;
  void* after_release = nullptr;
  machine.Run([&] {
    first = ObtainMemory(64000);
    second = ObtainMemory(64000);
    ReleaseMemory(first, 64000);
    after_release = ObtainMemory(64000);
  });
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(after_release, nullptr);
  // Only the third block counts: the first was given back and the refused one was never added.
  EXPECT_EQ(machine.HeapBytesInUse(), 64000u);  // freed with the machine
}

TEST(VirtualVideo, ModeSetsAndTheDacKeepSixBits) {
  VirtualMachine machine;
  machine.Run([] {
    AdapterSetMode(0x13);
    AdapterVideoMemory()[5] = 200;
    AdapterWriteDac(254, 255, 0, 0);
    // Values are cut to their low six bits, not clamped: 64 becomes 0 and 65 becomes 1, where
    // clamping would give 63 for both.
    AdapterWriteDac(3, 64, 65, 127);
  });
  const DisplayState& display = machine.Display();
  EXPECT_EQ(display.mode, 0x13);
  EXPECT_EQ(display.dac[254][0], 63);
  EXPECT_EQ(display.dac[3][0], 0);
  EXPECT_EQ(display.dac[3][1], 1);
  EXPECT_EQ(display.dac[3][2], 63);

  VirtualMachine second;
  second.Run([] {
    AdapterSetMode(0x13);
    AdapterVideoMemory()[5] = 200;
    AdapterWriteDac(0, 63, 63, 63);
    AdapterSetMode(0x13);  // a mode set clears the memory and reloads the default palette
  });
  EXPECT_EQ(second.Display().video_memory[5], 0);
  EXPECT_EQ(second.Display().dac[0][0], 0);
}
}  // namespace
