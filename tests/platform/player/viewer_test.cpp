// The viewer's clock, keys, line and key log, as the window and the page share them.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/keyboard.h"
#include "platform/options/instant_text.h"
#include "platform/player/key_log.h"
#include "platform/player/viewer_clock.h"
#include "platform/player/viewer_commands.h"
#include "platform/timer.h"
#include "platform/virtual/machine.h"

namespace {
constexpr TimeUnits kSecond = kUnitsPerSecond;

TEST(ViewerClock, RunsFromItsAnchorAtItsSpeedAndStandsStillWhilePaused) {
  ViewerClock clock;
  clock.Anchor(100.0, 10 * kSecond);
  EXPECT_EQ(clock.DueAt(100.0), 10 * kSecond);
  EXPECT_EQ(clock.DueAt(102.5), 12 * kSecond + kSecond / 2);
  EXPECT_DOUBLE_EQ(clock.WhenDue(15 * kSecond), 105.0);
  // Before the anchor the show is due where it was anchored.
  EXPECT_EQ(clock.DueAt(99.0), 10 * kSecond);

  clock.SetSpeedStep(102.0, 1);  // 2x from 12 s on
  EXPECT_EQ(clock.DueAt(104.0), 16 * kSecond);
  EXPECT_DOUBLE_EQ(clock.WhenDue(20 * kSecond), 106.0);

  clock.Pause(104.0);
  EXPECT_TRUE(clock.Paused());
  EXPECT_EQ(clock.DueAt(1000.0), 16 * kSecond);
  EXPECT_EQ(clock.WhenDue(17 * kSecond), std::numeric_limits<double>::infinity());
  clock.Play(110.0);  // goes on from where it stood, at 2x
  EXPECT_EQ(clock.DueAt(111.0), 18 * kSecond);
}

TEST(ViewerClock, SpeedGoesByHalvingAndDoublingFromAnEighthToEightTimes) {
  struct Case {
    int step;
    int kept;
    double speed;
  };
  const Case cases[] = {{0, 0, 1},     {1, 1, 2},       {3, 3, 8},      {4, 3, 8},
                        {-1, -1, 0.5}, {-3, -3, 0.125}, {-9, -3, 0.125}};
  for (const Case& c : cases) {
    ViewerClock clock;
    clock.SetSpeedStep(0, c.step);
    EXPECT_EQ(clock.SpeedStep(), c.kept) << c.step;
    EXPECT_DOUBLE_EQ(clock.Speed(), c.speed) << c.step;
    EXPECT_EQ(clock.DueAt(8.0), SecondsToUnits(8 * c.speed)) << c.step;
  }
}

TEST(ViewerCommands, TheViewersKeysAreMpvsAndOnlyThose) {
  struct Case {
    const char* key;
    bool shift;
    ViewerCommand::Kind kind;
    int amount;
  };
  const Case keys[] = {
      {" ", false, ViewerCommand::kPlayPause, 0},
      {"k", false, ViewerCommand::kPlayPause, 0},
      {"K", true, ViewerCommand::kPlayPause, 0},
      {"ArrowLeft", false, ViewerCommand::kSeekBy, -5},
      {"ArrowRight", false, ViewerCommand::kSeekBy, 5},
      {"ArrowLeft", true, ViewerCommand::kSeekBy, -1},
      {"ArrowRight", true, ViewerCommand::kSeekBy, 1},
      {",", false, ViewerCommand::kStepRefresh, -1},
      {".", false, ViewerCommand::kStepRefresh, 1},
      {"Home", false, ViewerCommand::kToStart, 0},
      {"0", false, ViewerCommand::kToStart, 0},
      {"1", false, ViewerCommand::kToTenth, 1},
      {"9", false, ViewerCommand::kToTenth, 9},
      {"End", false, ViewerCommand::kToEnd, 0},
      {"[", false, ViewerCommand::kSpeedStep, -1},
      {"]", false, ViewerCommand::kSpeedStep, 1},
      {"Backspace", false, ViewerCommand::kNormalSpeed, 0},
  };
  for (const Case& c : keys) {
    const std::optional<ViewerCommand> command = ViewerCommandOfKey(c.key, {.shift = c.shift});
    ASSERT_TRUE(command) << c.key;
    EXPECT_EQ(command->kind, c.kind) << c.key;
    EXPECT_EQ(command->amount, c.amount) << c.key;
  }
  // The show's own keys, and everything else, are not the viewer's.
  for (const char* key : {"Escape", "Enter", "a", "F11", "ArrowUp", "Tab", "-", ""})
    EXPECT_FALSE(ViewerCommandOfKey(key, {})) << key;
  // With Ctrl, Alt or Meta held a key is the show's or the desktop's.
  for (const HeldModifiers held : {HeldModifiers{.ctrl = true}, HeldModifiers{.alt = true},
                                   HeldModifiers{.shift = true, .meta = true}}) {
    EXPECT_FALSE(ViewerCommandOfKey("ArrowLeft", held));
    EXPECT_FALSE(ViewerCommandOfKey(" ", held));
  }
}

// The page tells the browser which keys are the viewer's from these names:
// each once, and every key of the table above among them.
TEST(ViewerKeys, NameEveryViewersKeyOnce) {
  const std::vector<std::string_view> names = ViewerKeyNames();
  EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size());
  for (const std::string_view name : {" ", "k", "K", "ArrowLeft", "ArrowRight", ",", ".", "Home",
                                      "0", "1", "5", "9", "End", "[", "]", "Backspace"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

ShowTimeline ATimeline() {
  ShowTimeline timeline;
  timeline.scenes = {{"banner", 0}, {"titles", 7 * kSecond}, {"credits", 160 * kSecond}};
  timeline.length = 170 * kSecond;
  return timeline;
}

TEST(ViewerCommands, EachSeekGoesWhereItsKeySaysWithinTheShow) {
  const ShowTimeline timeline = ATimeline();
  // A refresh instant and an instant between two refreshes.
  const TimeUnits on_refresh = RefreshInstant(700);
  const TimeUnits between = RefreshInstant(700) + kRefreshPeriod / 3;
  struct Case {
    ViewerCommand command;
    TimeUnits now;
    TimeUnits target;
  };
  const Case cases[] = {
      {{ViewerCommand::kSeekBy, -5}, 60 * kSecond, 55 * kSecond},
      {{ViewerCommand::kSeekBy, 1}, 60 * kSecond, 61 * kSecond},
      {{ViewerCommand::kSeekBy, -5}, 3 * kSecond, 0},               // not before the start
      {{ViewerCommand::kSeekBy, 5}, 168 * kSecond, 170 * kSecond},  // nor past the end
      {{ViewerCommand::kStepRefresh, 1}, on_refresh, RefreshInstant(701)},
      {{ViewerCommand::kStepRefresh, -1}, on_refresh, RefreshInstant(699)},
      {{ViewerCommand::kStepRefresh, 1}, between, RefreshInstant(701)},
      {{ViewerCommand::kStepRefresh, -1}, between, RefreshInstant(700)},
      {{ViewerCommand::kStepRefresh, -1}, 0, 0},
      {{ViewerCommand::kToStart}, 90 * kSecond, 0},
      {{ViewerCommand::kToTenth, 3}, 0, 51 * kSecond},
      {{ViewerCommand::kToTenth, 9}, 0, 153 * kSecond},
      // The first refresh after the closing picture's mark.
      {{ViewerCommand::kToEnd}, 0, RefreshInstant(160 * kSecond / kRefreshPeriod + 1)},
      // The page's bar: to any instant, within the show.
      {{ViewerCommand::kSeekTo, 0, between}, 90 * kSecond, between},
      {{ViewerCommand::kSeekTo, 0, 200 * kSecond}, 90 * kSecond, 170 * kSecond},
      {{ViewerCommand::kSeekTo, 0, -kSecond}, 90 * kSecond, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SeekTarget(c.command, c.now, timeline), c.target)
        << c.command.kind << " " << c.command.amount << " from " << c.now;
  }
}

TEST(ViewerCommands, TheLineSaysThePlayStateTimeLengthSceneAndSpeed) {
  const ShowTimeline timeline = ATimeline();
  struct Case {
    bool paused;
    TimeUnits now;
    int speed_step;
    std::string line;
    int decimals = kLineDecimals;
  };
  const Case cases[] = {
      {false, 83 * kSecond + kSecond / 2, 0, "\x10 1:23.5 / 2:50.0  titles"},
      {true, 0, 0, "\xBA 0:00.0 / 2:50.0  banner"},
      {false, 165 * kSecond, 2, "\x10 2:45.0 / 2:50.0  credits  4x"},
      {true, 165 * kSecond, -3, "\xBA 2:45.0 / 2:50.0  credits  1/8x"},
      // Stepping: hundredths, the longest line still whole.
      {true, RefreshInstant(5000), -3, "\xBA 1:11.34 / 2:50.00  titles  1/8x",
       kSteppingLineDecimals},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ViewerLine(c.paused, c.now, timeline, c.speed_step, c.decimals), c.line);
}
}  // namespace

namespace {
// The scan codes a program sees, each with the first instant it saw it, and
// whether a break came, looking once a millisecond for a second.
struct Seen {
  std::vector<std::pair<TimeUnits, uint8_t>> codes;
  TimeUnits break_at = -1;
};
Seen Watch(const KeyLog& log) {
  Seen seen;
  VirtualMachine machine;
  log.ScheduleOn(machine);
  machine.Run([&] {
    uint8_t last = 0;
    for (int ms = 0; ms < 1000; ++ms) {
      if (ReadScanCode() != last) {
        last = ReadScanCode();
        seen.codes.push_back({machine.Now(), last});
      }
      if (seen.break_at < 0 && machine.TakePendingBreak()) seen.break_at = machine.Now();
      DelayMs(1);
    }
  });
  return seen;
}

TEST(KeyLog, ReplaysItsEventsAtTheirInstantsAndForgetsWhatCameAfterASeek) {
  const TimeUnits ms = kUnitsPerMillisecond;
  KeyLog log;
  // Logged out of order: a replay delivers them in time order.
  log.AddKey(300 * ms, 0x81);
  log.AddKey(100 * ms, 0x01);
  log.AddBreak(500 * ms);
  log.AddKey(700 * ms, 0x1E);
  const KeyLog all = log;
  Seen seen = Watch(log);
  using Codes = std::vector<std::pair<TimeUnits, uint8_t>>;
  EXPECT_EQ(seen.codes, (Codes{{100 * ms, 0x01}, {300 * ms, 0x81}, {700 * ms, 0x1E}}));
  EXPECT_EQ(seen.break_at, 500 * ms);

  EXPECT_TRUE(log.HasEventsAfter(300 * ms));
  log.ForgetAfter(300 * ms);  // a seek back to 300 ms keeps what came up to it
  EXPECT_FALSE(log.HasEventsAfter(300 * ms));
  EXPECT_TRUE(log.HasEventsAfter(299 * ms));
  EXPECT_NE(log, all);
  seen = Watch(log);
  EXPECT_EQ(seen.codes, (Codes{{100 * ms, 0x01}, {300 * ms, 0x81}}));
  EXPECT_EQ(seen.break_at, -1);

  const KeyLog kept = log;
  log.ForgetAfter(300 * ms);  // nothing more to forget
  EXPECT_EQ(log, kept);
}
}  // namespace
