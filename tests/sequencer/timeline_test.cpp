// The show as a timeline: the scenes its script marks, as a run plays them,
// and a replay within the process that is the run a new process plays.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/player/show_timeline.h"
#include "platform/program_exit.h"
#include "platform/virtual/machine.h"
#include "platform/virtual/show_settings.h"
#include "sequencer/program_frame.h"
#include "tests/support/build_directory.h"
#include "tests/support/scratch_directory.h"

namespace {
constexpr TimeUnits kSecond = kUnitsPerSecond;

std::vector<std::string> Names(const ShowTimeline& timeline) {
  std::vector<std::string> names;
  for (const SceneMark& scene : timeline.scenes)
    names.push_back(scene.name);
  return names;
}

// When the run opened the `nth` (from 0) of the pictures whose name holds `part`.
TimeUnits Opened(const VirtualMachine& machine, const std::string& part, int nth = 0) {
  for (size_t i = 0; i < machine.OpenedFiles().size(); ++i) {
    if (machine.OpenedFiles()[i].find(part) != std::string::npos && nth-- == 0)
      return machine.OpenedFileTimes()[i];
  }
  return -1;
}

TEST(Timeline, TheScriptMarksItsScenesWhereTheyBeginAsTheRunPlaysThem) {
  VirtualMachine machine;
  ASSERT_EQ(machine.Run(RunProgram), 0);
  const ShowTimeline timeline = WorkOutTimeline(RunProgram, kDefaultTimeOfDay, KeyLog());
  EXPECT_EQ(Names(timeline), (std::vector<std::string>{"banner", "titles", "wireframe", "slideshow",
                                                       "prompt", "fire", "credits", "closing"}));
  ASSERT_EQ(timeline.scenes.size(), 8u);
  EXPECT_EQ(timeline.length, machine.Now());
  EXPECT_EQ(timeline.scenes, machine.SceneMarks());
  // Each scene begins as its first picture is loaded; the wireframe once the
  // backdrop is; the credits text 5 s before the end.
  EXPECT_EQ(timeline.scenes[0].time, 0);
  EXPECT_EQ(timeline.scenes[1].time, Opened(machine, "opener"));
  EXPECT_EQ(timeline.scenes[2].time, Opened(machine, "backdrop"));
  EXPECT_EQ(timeline.scenes[3].time, Opened(machine, "slide1"));
  EXPECT_GT(timeline.scenes[4].time, Opened(machine, "slide8"));
  EXPECT_EQ(timeline.scenes[5].time, Opened(machine, "backdrop", 1));
  EXPECT_EQ(timeline.scenes[6].time, Opened(machine, "ending1"));
  EXPECT_EQ(timeline.scenes[7].time, timeline.length - 5 * kSecond);
  EXPECT_EQ(timeline.SceneAt(timeline.scenes[2].time + kSecond), "wireframe");
}

TEST(Timeline, EscInTheWireframeBringsEveryLaterSceneForward) {
  const ShowTimeline plain = WorkOutTimeline(RunProgram, kDefaultTimeOfDay, KeyLog());
  KeyLog log;
  log.AddKey(40 * kSecond, kScanEscPress);
  log.AddKey(40 * kSecond + kEscHeld, kScanEscPress | kScanReleaseBit);
  const ShowTimeline cut = WorkOutTimeline(RunProgram, kDefaultTimeOfDay, log);
  ASSERT_EQ(Names(cut), Names(plain));
  for (size_t i = 0; i < plain.scenes.size(); ++i) {
    if (i <= 2) {
      EXPECT_EQ(cut.scenes[i].time, plain.scenes[i].time) << plain.scenes[i].name;
    } else {
      // The wireframe ends at its next frame after 40 s, 40 s of it gone.
      EXPECT_LT(cut.scenes[i].time, plain.scenes[i].time - 35 * kSecond) << plain.scenes[i].name;
    }
  }
  // The same as the capture tool's Esc.
  VirtualMachine machine;
  SetUpShow(machine, {std::nullopt, 40 * kSecond});
  machine.Run(RunProgram);
  EXPECT_EQ(cut.scenes, machine.SceneMarks());
  EXPECT_EQ(cut.length, machine.Now());
}

// The display every second, as raw state.
std::vector<std::unique_ptr<DisplayState>> DisplaysEverySecond(VirtualMachine& machine) {
  auto displays = std::make_shared<std::vector<std::unique_ptr<DisplayState>>>();
  for (int second = 1; second < 200; ++second) {
    machine.ProbeAt(second * kSecond, [displays](const DisplayFrame& frame) {
      displays->push_back(std::make_unique<DisplayState>(frame.state));
    });
  }
  machine.Run(RunProgram);
  return std::move(*displays);
}

// One display of display-log's dump: the mode, video memory, DAC, text
// screen and cursor, one after another.
constexpr size_t kDumpedDisplayBytes =
    1 + kVideoMemoryBytes + kDacEntries * 3 + kTextRows * kTextColumns + 2 * sizeof(int32_t);

bool SameAsDumped(const DisplayState& state, const uint8_t* dumped) {
  if (state.mode != dumped[0]) return false;
  dumped += 1;
  if (std::memcmp(state.video_memory, dumped, kVideoMemoryBytes) != 0) return false;
  dumped += kVideoMemoryBytes;
  if (std::memcmp(state.dac, dumped, sizeof state.dac) != 0) return false;
  dumped += sizeof state.dac;
  if (std::memcmp(state.text.chars, dumped, sizeof state.text.chars) != 0) return false;
  dumped += sizeof state.text.chars;
  int32_t cursor[2];
  std::memcpy(cursor, dumped, sizeof cursor);
  return cursor[0] == state.text.cursor_row && cursor[1] == state.text.cursor_column;
}

TEST(Replay, ARunInAProcessThatPlayedBeforeIsTheRunOfANewProcess) {
  // The first run leaves the show's state as a seek leaves it: Esc pressed,
  // the run broken off in the middle of the wireframe, buffers never given
  // back. Everything the show keeps must start afresh for the second.
  {
    VirtualMachine earlier;
    SetUpShow(earlier, {1234567, 30 * kSecond});
    earlier.ProbeAt(50 * kSecond, [](const DisplayFrame&) { throw ProgramExit{1}; });
    ASSERT_EQ(earlier.Run(RunProgram), 1);
  }
  VirtualMachine machine;
  const std::vector<std::unique_ptr<DisplayState>> displays = DisplaysEverySecond(machine);
  ASSERT_GT(displays.size(), 160u);

  // The same show in a process of its own: display-log's raw displays.
  ScratchDirectory scratch;
  const std::string log = scratch.File("log"), dump = scratch.File("dump");
#if defined(_WIN32)
  const std::string command = "cd /d \"" + BuildDirectory().string() +
                              "\" && tools\\display-log.exe --log \"" + log + "\" --dump \"" +
                              dump + "\" --every 1 >NUL";
#else
  const std::string command = "cd '" + BuildDirectory().string() +
                              "' && tools/display-log --log '" + log + "' --dump '" + dump +
                              "' --every 1 >/dev/null";
#endif
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string dumped = ReadWholeFile(dump);
  ASSERT_EQ(dumped.size(), displays.size() * kDumpedDisplayBytes);
  for (size_t i = 0; i < displays.size(); ++i) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(dumped.data()) + i * kDumpedDisplayBytes;
    EXPECT_TRUE(SameAsDumped(*displays[i], bytes)) << "the display at " << i + 1 << " s";
  }
}
}  // namespace
