// The program frame on the virtual machine: the banner, the way in and out
// of graphics, and the ends that are not normal.
#include "sequencer/program_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pc/text_screen.h"
#include "platform/timer.h"
#include "platform/virtual/machine.h"
#include "clock/tick_clock.h"
#include "tests/sequencer/banner_transcript.h"
#include "vga/video_mode.h"

namespace {
// The program frame runs inside a virtual machine, the banner alone or the whole program, and the
// tests check what was written and when, the exit code and the state left behind. The banner waits
// by the tick clock, so expected times are given as the instants of tick numbers. The banner alone
// gets its tick handler and a zeroed count from the test, while RunProgram is started without
// either. Breaks and memory limits are set before Run, and the transcript then shows how far the
// program came.
TEST(Banner, PrintsItsSevenLinesByteForByte) {
  VirtualMachine machine;
  machine.Run([] {
    InstallTickHandler(TickHook);
    TickCount = 0;
    PrintBanner();
  });
  EXPECT_EQ(machine.ConsoleTranscript(), kBannerTranscript);
  // A row read back from the screen has no trailing blanks, so the space that ends this line in
  // the transcript is missing here.
  EXPECT_EQ(TextScreenRow(machine.Display().text, 0), "Probing for music-hardware ...");
  EXPECT_EQ(TextScreenRow(machine.Display().text, 5),
            "Looking for SOMETHING PLAYABLE AT THIS #\"\"#%# MACHINE! !!!Failed!!!");
}

TEST(Banner, EachAnswerComesWhenTheClockPassesItsLimit) {
  VirtualMachine machine;
  machine.Run(RunProgram);
  // Each write, and the tick after which it came: the limits count from start-up.
  struct Expected {
    const char* text;
    int tick;
  };
  const Expected expected[] = {
      {"Probing for music-hardware ... \r\n", 0},
      {"Looking for Sound Blaster ...", 21},
      {"Failed\r\n", 41},
      {"Looking for GUS ...", 41},
      {"Failed\r\n", 61},
      {"Looking for MSS driver ...", 61},
      {"Failed\r\n", 81},
      {"Looking for ESS driver ...", 81},
      {"Failed\r\n", 101},
      {"Looking for SOMETHING PLAYABLE AT THIS #\"\"#%# MACHINE!", 101},
      {" !!!Failed!!!\r\n", 121},
      {"Using Nosound driver..\r\n", 121},
  };
  const auto& log = machine.ConsoleLog();
  // The log goes on after the banner with the closing line, so it may be longer than the table.
  ASSERT_GE(log.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(log[i].text, expected[i].text);
    // Log times count from the start of the run, so they match only if start-up spends no virtual
    // time before its ticks begin. An answer and the next question share a tick, as at 41, because
    // no wait lies between them.
    EXPECT_EQ(log[i].time, TickInstant(expected[i].tick)) << expected[i].text;
  }
}

TEST(ProgramFrame, RunsFromEntryToExitAndLeavesTheMachineAsItFoundIt) {
  VirtualMachine machine;
  TimeUnits graphics_from = -1;
  uint8_t mode_before_graphics = 0;
  machine.OnModeChange([&](const DisplayFrame& frame) {
    // The hook sees the state before the change, so the mode recorded is the one being left. Only
    // the first change is kept; the return to text would otherwise overwrite it.
    if (graphics_from < 0) {
      graphics_from = frame.time;
      mode_before_graphics = frame.state.mode;
    }
  });
  const int code = machine.Run(RunProgram);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(machine.ConsoleTranscript(), kBannerTranscript + kClosingTranscript);
  EXPECT_EQ(mode_before_graphics, kModeText);
  // The banner never ends before the clock reaches 141.
  EXPECT_EQ(graphics_from, TickInstant(141));
  const DisplayState& display = machine.Display();
  EXPECT_EQ(display.mode, kModeText);
  // The closing line stands on row 0 with empty rows below, so the banner must be gone from the
  // screen before it is written.
  EXPECT_EQ(TextScreenRow(display.text, 0), "Thanks for watching.");
  for (int row = 1; row < kTextRows; ++row)
    EXPECT_EQ(TextScreenRow(display.text, row), "");
  EXPECT_EQ(display.text.cursor_row, 1);
  EXPECT_EQ(display.text.cursor_column, 0);
  EXPECT_EQ(machine.CurrentTickHandler(), &VirtualMachine::BiosTickHandler);
  EXPECT_EQ(machine.HeapBytesInUse(), 0u);
  EXPECT_EQ(machine.ErrorTranscript(), "");
}

TEST(ProgramFrame, ABreakDuringTheBannerEndsItAtTheNextWriteWithCode255) {
  VirtualMachine machine;
  machine.ScheduleBreak(SecondsToUnits(1.5));  // between tick 21 and tick 41
  const int code = machine.Run(RunProgram);
  EXPECT_EQ(code, 255);
  EXPECT_EQ(machine.ConsoleTranscript(),
            "Probing for music-hardware ... \r\n"
            "Looking for Sound Blaster ...^C\r\n");
  // The break at 1.5 s waits for the next write, the "Failed" due at tick 41, and ^C takes its
  // place.
  EXPECT_EQ(machine.Now(), TickInstant(41));
  EXPECT_EQ(machine.Display().mode, kModeText);
}

TEST(ProgramFrame, AHeapTooSmallForTheBuffersIsRuntimeError203) {
  VirtualMachine machine;
  // One byte short of four 64000-byte buffers: 255999 against 256000, so three fit and the fourth
  // is refused.
  machine.SetMemoryLimit(3 * 64000 + 63999);
  const int code = machine.Run(RunProgram);
  EXPECT_EQ(code, 203);
  EXPECT_EQ(machine.ErrorTranscript(), "Runtime error 203 at ObtainScreenBuffers.\n");
  EXPECT_EQ(machine.ConsoleTranscript(), kBannerTranscript);  // no closing line
}
}  // namespace
