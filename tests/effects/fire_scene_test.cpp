// The fire scene on the virtual machine, with a small backdrop picture of the
// test's own: what every pass shows, when each phase stops, where the heat
// comes from, and what the scene leaves behind.
#include "effects/fire_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/timer.h"
#include "platform/virtual/machine.h"
#include "clock/tick_clock.h"
#include "tests/effects/backdrop_fixture.h"
#include "vga/palette.h"
#include "vga/screen_buffer.h"
#include "vga/screen_buffers.h"
#include "vga/video_mode.h"

namespace {
using namespace test_backdrop;

// What the buffers hold when the prompt scene hands over; the DAC is the
// prompt's, unlike the backdrop's.
Bytes Filled(uint32_t seed) {
  std::mt19937 generator(seed);
  Bytes bytes(kScreenBytes);
  for (uint8_t& b : bytes)
    b = static_cast<uint8_t>(generator() >> 24);
  return bytes;
}
const Bytes kPromptScreen = Filled(1);

struct Copy {
  Bytes screen;
  Dac dac;
  uint16_t ticks;  // TickCount when the copy was made
};

struct FireRun {
  int code = -1;
  std::vector<std::string> opened;
  std::string errors;
  std::vector<Copy> copies;
  std::vector<std::pair<size_t, bool>> refreshes;  // copies before it, and the backdrop shown?
  Bytes first_row, second_row;
  Bytes screen, work, trail, picture, spare;
  Dac dac{};
  uint16_t ticks_after = 0;
};

Dac DacOf(const DisplayState& state) {
  Dac dac;
  std::copy(&state.dac[0][0], &state.dac[0][0] + kPaletteBytes, dac.begin());
  return dac;
}

FireRun PlayFire(uint16_t ticks_at_start, uint32_t time_of_day, bool with_backdrop = true) {
  PlayDirectory directory(with_backdrop);
  const Bytes backdrop = Backdrop();
  FireRun run;
  VirtualMachine machine;
  machine.SetTimeOfDay(time_of_day);
  machine.OnScreenCopy([&](const DisplayFrame& frame) {
    const uint8_t* memory = frame.state.video_memory;
    run.copies.push_back({Bytes(memory, memory + kScreenBytes), DacOf(frame.state), TickCount});
  });
  machine.OnRefresh([&](const DisplayFrame& frame) {
    const uint8_t* memory = frame.state.video_memory;
    run.refreshes.emplace_back(run.copies.size(),
                               std::equal(backdrop.begin(), backdrop.end(), memory));
  });
  run.code = machine.Run([&] {
    InstallTickHandler(TickHook);
    SetVideoMode(kModeGraphics);
    ObtainScreenBuffers();
    std::copy(kPromptScreen.begin(), kPromptScreen.end(), SpareBuffer);
    const Bytes others[] = {Filled(2), Filled(3), Filled(4)};
    std::copy(others[0].begin(), others[0].end(), WorkBuffer);
    std::copy(others[1].begin(), others[1].end(), TrailBuffer);
    std::copy(others[2].begin(), others[2].end(), PictureBuffer);
    for (int i = 0; i < kPaletteEntries; ++i)
      SetDacEntry(static_cast<uint8_t>(i), 1, 2, 3);
    TickCount = ticks_at_start;
    RunFireScene();
    run.ticks_after = TickCount;
    run.first_row.assign(FirstFireSourceRow, FirstFireSourceRow + kFireSourceBytes);
    run.second_row.assign(SecondFireSourceRow, SecondFireSourceRow + kFireSourceBytes);
    run.screen.assign(VgaScreen, VgaScreen + kScreenBytes);
    run.work.assign(WorkBuffer, WorkBuffer + kScreenBytes);
    run.trail.assign(TrailBuffer, TrailBuffer + kScreenBytes);
    run.picture.assign(PictureBuffer, PictureBuffer + kScreenBytes);
    run.spare.assign(SpareBuffer, SpareBuffer + kScreenBytes);
    ReleaseScreenBuffers();
  });
  run.opened = machine.OpenedFiles();
  run.errors = machine.ErrorTranscript();
  run.dac = DacOf(machine.Display());
  return run;
}

const FireRun& Played(uint16_t ticks_at_start, uint32_t time_of_day) {
  static std::map<std::pair<uint16_t, uint32_t>, FireRun> runs;
  const auto key = std::make_pair(ticks_at_start, time_of_day);
  auto found = runs.find(key);
  if (found == runs.end()) found = runs.emplace(key, PlayFire(ticks_at_start, time_of_day)).first;
  return found->second;
}

// The fire's rule, plainly, over the canvas followed by its source row.
void ReferencePass(Bytes& canvas, const Bytes& row) {
  Bytes linear = canvas;
  linear.insert(linear.end(), row.begin(), row.end());
  for (int x = 0; x < 320; ++x) {
    for (int y = 199; y >= 1; --y) {
      const int p = 320 * y + x;
      const int v = (linear[p + 319] + linear[p + 320] + linear[p + 321]) / 3;
      linear[p] = static_cast<uint8_t>(v > 0 ? v - 1 : 0);
    }
  }
  canvas.assign(linear.begin(), linear.begin() + kScreenBytes);
}

Bytes Shifted(Bytes screen, int shift) {
  for (uint8_t& b : screen)
    b = static_cast<uint8_t>(b - shift);
  return screen;
}

// The row SeedRandom and 321 draws below 255 give at this time of day.
Bytes SeededHeat(uint32_t time_of_day) {
  Bytes row;
  VirtualMachine machine;
  machine.SetTimeOfDay(time_of_day);
  machine.Run([&] {
    SeedRandom();
    for (int i = 0; i < kFireSourceBytes; ++i)
      row.push_back(static_cast<uint8_t>(RandomBelow(255)));
  });
  return row;
}

// Where the copies of one run fall: the returning prompt, the first fire's
// passes, the backdrop, the dissolve's 241 steps, the second fire's passes.
struct Phases {
  size_t first_begin = 1, first_end = 0, dissolve_begin = 0, second_begin = 0;
};

// Checks every pass of both fires against the rule and returns where they lie.
Phases CheckPasses(const FireRun& run) {
  Phases phases;
  const Bytes backdrop = Backdrop();
  Bytes canvas = kPromptScreen;
  size_t k = 1;
  // The first fire's passes, up to the backdrop's return.
  while (k < run.copies.size() && run.copies[k].screen != backdrop) {
    ReferencePass(canvas, run.first_row);
    EXPECT_EQ(run.copies[k].screen, canvas) << "first fire, pass " << k;
    if (run.copies[k].screen != canvas) break;
    ++k;
  }
  phases.first_end = k;
  phases.dissolve_begin = k + 1;
  phases.second_begin = phases.dissolve_begin + 241;
  canvas = backdrop;
  const Bytes row(backdrop.begin(), backdrop.begin() + kFireSourceBytes);
  for (size_t j = phases.second_begin; j < run.copies.size(); ++j) {
    ReferencePass(canvas, row);
    EXPECT_EQ(run.copies[j].screen, canvas) << "second fire, pass " << j - phases.second_begin + 1;
  }
  return phases;
}

TEST(FireScene, BurnsThePromptThenTheBackdropPassByPassUntilTheTickLimits) {
  const FireRun& run = Played(0, kDefaultTimeOfDay);
  ASSERT_EQ(run.code, 0);
  EXPECT_EQ(run.opened, std::vector<std::string>{"gfxdata\\backdrop.pcx"});
  ASSERT_GT(run.copies.size(), 300u);
  // The prompt screen returns first, in the backdrop's colours.
  EXPECT_EQ(run.copies[0].screen, kPromptScreen);
  for (const Copy& copy : run.copies)
    ASSERT_EQ(copy.dac, BackdropDac());

  const Phases phases = CheckPasses(run);
  const size_t first_passes = phases.first_end - phases.first_begin;
  const size_t second_passes = run.copies.size() - phases.second_begin;
  ASSERT_GE(first_passes, 1u);
  ASSERT_GE(second_passes, 1u);
  const Bytes backdrop = Backdrop();
  ASSERT_EQ(run.copies[phases.first_end].screen, backdrop);
  EXPECT_EQ(run.second_row, Bytes(backdrop.begin(), backdrop.begin() + kFireSourceBytes));

  // The count is tested after each pass: every pass but the first began with
  // it at 50 or less, and after the last one it was past 50. The second fire
  // likewise with 150. Nothing in between reset it.
  for (size_t k = phases.first_begin + 1; k < phases.first_end; ++k)
    EXPECT_LE(run.copies[k].ticks, 50) << "pass " << k;
  EXPECT_GT(run.copies[phases.first_end].ticks, 50);
  for (size_t k = phases.second_begin + 1; k < run.copies.size(); ++k)
    EXPECT_LE(run.copies[k].ticks, 150) << "pass " << k - phases.second_begin + 1;
  EXPECT_GT(run.ticks_after, 150);
  for (size_t k = 1; k < run.copies.size(); ++k)
    ASSERT_GE(run.copies[k].ticks, run.copies[k - 1].ticks) << "copy " << k;
}

TEST(FireScene, ShowsTheBackdropPlainlyBetweenTheFiresThenDissolvesIt) {
  const FireRun& run = Played(0, kDefaultTimeOfDay);
  ASSERT_EQ(run.code, 0);
  const Phases phases = CheckPasses(run);
  const Bytes backdrop = Backdrop();
  ASSERT_EQ(run.copies[phases.first_end].screen, backdrop);
  // Every refresh from the backdrop's copy to the dissolve's first step shows it.
  int shown = 0;
  for (const auto& [copies_before, is_backdrop] : run.refreshes) {
    if (copies_before == phases.first_end + 1) {
      EXPECT_TRUE(is_backdrop);
      ++shown;
    }
  }
  EXPECT_GE(shown, 1);
  const size_t d = phases.dissolve_begin;
  EXPECT_EQ(run.copies[d].screen, Shifted(backdrop, 10));
  EXPECT_EQ(run.copies[d + 200].screen, backdrop) << "the interlude, from SpareBuffer";
  EXPECT_EQ(run.copies[d + 240].screen, Shifted(backdrop, 40));
}

TEST(FireScene, LeavesTheLastPassOnTheScreenAndTheBackdropInTheBuffers) {
  const FireRun& run = Played(0, kDefaultTimeOfDay);
  ASSERT_EQ(run.code, 0);
  const Bytes backdrop = Backdrop();
  EXPECT_EQ(run.screen, run.copies.back().screen);
  EXPECT_EQ(run.trail, run.screen);
  EXPECT_EQ(run.spare, backdrop);
  EXPECT_EQ(run.picture, backdrop);
  EXPECT_EQ(run.work, Shifted(backdrop, 40));
  EXPECT_EQ(run.dac, BackdropDac());
}

TEST(FireScene, EachFireBurnsOncePassWhenTheCountIsAlreadyPastItsLimit) {
  const FireRun& run = Played(200, kDefaultTimeOfDay);
  ASSERT_EQ(run.code, 0);
  // The prompt, one pass, the backdrop, the dissolve, one pass.
  ASSERT_EQ(run.copies.size(), 1u + 1u + 1u + 241u + 1u);
  const Phases phases = CheckPasses(run);
  EXPECT_EQ(phases.first_end, 2u);
  EXPECT_EQ(phases.second_begin, 244u);
}

TEST(FireScene, TheFirstFireBurnsOnTheSeededRandomRowBelow255) {
  for (uint32_t time_of_day : {0u, 1u, kDefaultTimeOfDay, 8639999u}) {
    const FireRun& run = Played(200, time_of_day);
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(run.first_row, SeededHeat(time_of_day)) << "time of day " << time_of_day;
    EXPECT_LE(*std::max_element(run.first_row.begin(), run.first_row.end()), 254);
  }
}

TEST(FireScene, TheTimeOfDayChangesTheFirstFireAndNothingBeforeIt) {
  const FireRun& noon = Played(200, kDefaultTimeOfDay);
  const FireRun& midnight = Played(200, 0);
  ASSERT_EQ(noon.copies.size(), midnight.copies.size());
  EXPECT_EQ(noon.copies[0].screen, midnight.copies[0].screen);
  EXPECT_EQ(noon.copies[0].dac, midnight.copies[0].dac);
  EXPECT_NE(noon.first_row, midnight.first_row);
  EXPECT_NE(noon.copies[1].screen, midnight.copies[1].screen);
  // The backdrop's fire does not depend on it.
  EXPECT_EQ(noon.copies.back().screen, midnight.copies.back().screen);
}

TEST(FireScene, AMissingBackdropEndsTheProgramBeforeAnythingIsShown) {
  const FireRun run = PlayFire(0, kDefaultTimeOfDay, false);
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.errors, "Runtime error 2 at LoadPcx gfxdata\\backdrop.pcx.\n");
  EXPECT_TRUE(run.copies.empty());
}
}  // namespace
