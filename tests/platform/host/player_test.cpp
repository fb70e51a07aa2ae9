// The window's player, in this test's own process: the hand-over of the
// viewer's commands from the window's thread to the show's, hammered at
// random moments, and the life of the viewer's line. The show here waits a
// minute at a time, so a command that did not wake the show's thread would
// wait that long, and one lost while it is paused would wait for ever.
#include "platform/host/player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/player/display_handoff.h"
#include "platform/player/show_timeline.h"
#include "platform/timer.h"

namespace {
constexpr uint16_t kLongWaitMs = 60000;
constexpr auto kPatience = std::chrono::seconds(10);
constexpr int kBursts = 150;

void NoWindow() {}

void WaitAMinuteAtATime() {
  for (;;)
    DelayMs(kLongWaitMs);
}

// The player playing `program` on a thread of its own, for the test's
// length: it is stopped and its thread joined however the test ends.
class PlayingShow {
 public:
  PlayingShow(HostPlayer& player, void (*program)()) : player_(player) {
    thread_ = std::thread([this, program] { code_ = player_.Play(program); });
  }
  ~PlayingShow() { StopAndJoin(); }
  // The code Play returned.
  int StopAndJoin() {
    if (thread_.joinable()) {
      player_.Stop();
      thread_.join();
    }
    return code_;
  }

 private:
  HostPlayer& player_;
  int code_ = 0;
  std::thread thread_;
};

// True once the viewer's line says the show is paused (or playing) over the
// newest display, presented as the window presents it: after a seek the
// line changes with the target's picture.
bool Shows(HostPlayer& player, DisplayHandoff& handoff, bool paused) {
  DisplayState shown;
  uint64_t serial = 0;
  const auto give_up = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < give_up) {
    if (handoff.TakeNewer(shown, &serial)) player.Presented(serial);
    const std::string line = player.ViewerLine(HostClock::now(), serial).text;
    if (!line.empty() && (line[0] == '\xBA') == paused) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

// The viewer's line shows after a viewer's key; while the show plays it goes
// 2 s after, its time drawn anew meanwhile; while paused it stays.
TEST(HostPlayer, TheLineStaysWhilePausedAndGoesTwoSecondsAfterAKeyWhilePlaying) {
  DisplayHandoff handoff(&NoWindow);
  HostPlayer player(handoff, &NoWindow,
                    {1234, WorkOutTimeline(WaitAMinuteAtATime, 1234, KeyLog())});
  PlayingShow show(player, WaitAMinuteAtATime);
  const auto seconds = [](double s) {
    return std::chrono::duration_cast<HostClock::duration>(std::chrono::duration<double>(s));
  };
  EXPECT_EQ(player.ViewerLine(HostClock::now(), 0).text, "") << "before any key";

  player.Command({ViewerCommand::kPlayPause});
  ASSERT_TRUE(Shows(player, handoff, true));
  HostClock::time_point now = HostClock::now();
  EXPECT_NE(player.ViewerLine(now + seconds(60), 0).text, "") << "paused, it stays";
  EXPECT_FALSE(player.ViewerLineChangesAt(now, 0)) << "paused, nothing changes by itself";

  player.Command({ViewerCommand::kPlayPause});
  ASSERT_TRUE(Shows(player, handoff, false));
  now = HostClock::now();
  EXPECT_NE(player.ViewerLine(now + seconds(1.5), 0).text, "");
  EXPECT_EQ(player.ViewerLine(now + seconds(2.5), 0).text, "") << "playing, it goes";
  const std::optional<HostClock::time_point> redrawn = player.ViewerLineChangesAt(now, 0);
  ASSERT_TRUE(redrawn);
  EXPECT_LE(*redrawn - now, seconds(0.1)) << "its time is drawn anew";
}

TEST(HostPlayer, EveryBurstOfCommandsFromAnotherThreadIsTakenAtOnce) {
  DisplayHandoff handoff(&NoWindow);
  HostPlayer player(handoff, &NoWindow, {1234});
  PlayingShow show(player, WaitAMinuteAtATime);

  std::mt19937 random(20261225);
  std::uniform_int_distribution<int> burst_size(1, 5), pause_us(0, 300), seek(-3, 3);
  bool paused = false;
  for (int burst = 0; burst < kBursts; ++burst) {
    for (int n = burst_size(random); n > 0; --n) {
      // A seek now and then: forward within the minute's wait, or back,
      // which replays the show from its start.
      if (const int seconds = seek(random); seconds != 0)
        player.Command({ViewerCommand::kSeekBy, seconds});
      player.Command({ViewerCommand::kPlayPause});
      paused = !paused;
      std::this_thread::sleep_for(std::chrono::microseconds(pause_us(random)));
    }
    ASSERT_TRUE(Shows(player, handoff, paused)) << "burst " << burst << ": the show never took it";
  }
  EXPECT_EQ(show.StopAndJoin(), kWindowClosedExitCode);
}
}  // namespace
