// The whole show on the virtual machine: its exit, its console text, its
// length, its determinism, and what Esc changes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/virtual/machine.h"
#include "sequencer/program_frame.h"
#include "tests/sequencer/banner_transcript.h"
#include "vga/screen_buffer.h"

namespace {
// A 64-bit FNV-1a digest of what a viewer sees at one instant.
uint64_t Digest(const DisplayState& state) {
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&](const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
      hash = (hash ^ bytes[i]) * 1099511628211ull;
  };
  mix(&state.mode, 1);
  mix(state.dac, sizeof(state.dac));
  if (state.mode == 0x13) {
    mix(state.video_memory, sizeof(state.video_memory));
  } else {
    mix(&state.text, sizeof(state.text));
  }
  return hash;
}

struct ShowRun {
  int code = -1;
  std::string console;
  TimeUnits length = 0;
  std::vector<uint64_t> refreshes;  // what each refresh showed
  std::vector<uint64_t> copies;     // the screen after each copy into it
  std::vector<size_t> copy_loads;   // pictures opened at each copy
  std::vector<std::string> loads;
};

struct Keys {
  std::vector<std::pair<double, uint8_t>> events;  // seconds, scan code
};

ShowRun PlayShow(const Keys& keys = {}) {
  ShowRun run;
  VirtualMachine machine;
  for (const auto& [seconds, code] : keys.events)
    machine.ScheduleKey(SecondsToUnits(seconds), code);
  machine.OnRefresh(
      [&](const DisplayFrame& frame) { run.refreshes.push_back(Digest(frame.state)); });
  machine.OnScreenCopy([&](const DisplayFrame& frame) {
    run.copies.push_back(Digest(frame.state));
    run.copy_loads.push_back(machine.OpenedFiles().size());
  });
  run.code = machine.Run(RunProgram);
  run.console = machine.ConsoleTranscript();
  run.length = machine.Now();
  run.loads = machine.OpenedFiles();
  return run;
}

const ShowRun& PlainShow() {
  static const ShowRun run = PlayShow();
  return run;
}

// Pictures opened when the wireframe scene runs: opener, splash, backdrop.
constexpr size_t kLoadsDuringWireframe = 3;

std::vector<uint64_t> CopiesAfterWireframe(const ShowRun& run) {
  std::vector<uint64_t> after;
  for (size_t i = 0; i < run.copies.size(); ++i) {
    if (run.copy_loads[i] > kLoadsDuringWireframe) after.push_back(run.copies[i]);
  }
  return after;
}

size_t WireframeFrames(const ShowRun& run) {
  size_t frames = 0;
  for (size_t loads : run.copy_loads)
    frames += loads == kLoadsDuringWireframe;
  return frames;
}

TEST(WholeShow, EndsWithCode0AndPrintsTheBannerAndTheClosingLine) {
  const ShowRun& show = PlainShow();
  EXPECT_EQ(show.code, 0);
  EXPECT_EQ(show.console, kBannerTranscript + kClosingTranscript);
  EXPECT_EQ(show.loads.size(), 16u);
}

TEST(WholeShow, LastsAsLongAsItsFixedPartsAndItsClockPacedScenes) {
  const TimeUnits ms = kUnitsPerMillisecond;
  const TimeUnits dissolve = 241 * kRefreshPeriod + 1400 * ms;
  const TimeUnits fade = 75 * 60 * ms;
  // Fixed: the banner's 141 ticks, the opener (copy and hold), eleven
  // dissolves (splash, eight slides, prompt, fire), five fades, the credits
  // pictures' and the credits text's copies, the hold of 5 s, the prompt's
  // five flashes, and the fire scene's own copies between its fires.
  const TimeUnits fixed = TickInstant(141) + kRefreshPeriod + 8000 * ms + 11 * dissolve + 5 * fade +
                          4 * kRefreshPeriod + 5000 * ms + 10 * kRefreshPeriod + 1500 * ms +
                          2 * kRefreshPeriod;
  // Paced by the clock: the wireframe scene's five falling halves of 110
  // ticks at least, and at most nine halves of 111 ticks with the 320 morph
  // frames on top; the prompt's 125 typed characters, one to two ticks each;
  // the fire, which ends at tick 151 after the last typed character at the
  // latest, with its dissolve inside that span.
  const TimeUnits least = fixed + 5 * TickInstant(110) + 125 * TickInstant(1);
  const TimeUnits most =
      fixed + 9 * TickInstant(111) + 330 * kRefreshPeriod + 125 * TickInstant(2) + TickInstant(152);
  const TimeUnits length = PlainShow().length;
  EXPECT_GE(length, least) << UnitsToSeconds(length) << " s";
  EXPECT_LE(length, most) << UnitsToSeconds(length) << " s";
}

TEST(WholeShow, TheSameRunTwiceShowsTheSameFrames) {
  const ShowRun again = PlayShow();
  EXPECT_EQ(again.refreshes, PlainShow().refreshes);
  EXPECT_EQ(again.copies, PlainShow().copies);
  EXPECT_EQ(again.length, PlainShow().length);
}

TEST(WholeShow, EscHeldFromBeforeTheWireframeEndsItAfterItsFirstFrame) {
  // Pressed during the opener and never released.
  const ShowRun with_esc = PlayShow({{{10.0, kScanEscPress}}});
  const ShowRun& plain = PlainShow();
  EXPECT_EQ(with_esc.code, 0);
  EXPECT_EQ(WireframeFrames(with_esc), 1u);
  EXPECT_GT(WireframeFrames(plain), 1000u);
  // Everything before and after the scene is the same.
  EXPECT_EQ(with_esc.console, plain.console);
  EXPECT_EQ(with_esc.loads, plain.loads);
  EXPECT_EQ(CopiesAfterWireframe(with_esc), CopiesAfterWireframe(plain));
  // Shorter by the scene's frames after its first, one refresh period each,
  // and the clock's own waits between them.
  EXPECT_LT(with_esc.length, plain.length - (WireframeFrames(plain) - 1) * kRefreshPeriod / 2);
}

TEST(WholeShow, KeysOutsideTheWireframeSceneChangeNothing) {
  // Esc pressed during the banner and released during the opener; other keys
  // (1Ch Enter, 39h space) during the slideshow and the credits.
  const ShowRun with_keys = PlayShow({{{2.0, kScanEscPress},
                                       {12.0, kScanEscPress | kScanReleaseBit},
                                       {100.0, 0x1C},
                                       {100.2, 0x1C | kScanReleaseBit},
                                       {170.0, 0x39}}});
  EXPECT_EQ(with_keys.refreshes, PlainShow().refreshes);
  EXPECT_EQ(with_keys.code, 0);
}
}  // namespace
