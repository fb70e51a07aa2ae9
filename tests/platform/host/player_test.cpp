// The window's player, in this test's own process: the hand-over of the
// viewer's commands from the window's thread to the show's, hammered at
// random moments. The show here waits a minute at a time, so a command that
// did not wake the show's thread would wait that long, and one lost while it
// is paused would wait for ever.
#include "platform/host/player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/host/display_handoff.h"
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

// True once the viewer's line says the show is paused (or playing).
bool Shows(HostPlayer& player, bool paused) {
  const auto give_up = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < give_up) {
    const std::string line = player.ViewerLine(HostClock::now()).text;
    if (!line.empty() && (line[0] == '\xBA') == paused) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

TEST(HostPlayer, EveryBurstOfCommandsFromAnotherThreadIsTakenAtOnce) {
  DisplayHandoff handoff(&NoWindow);
  HostPlayer player(handoff, &NoWindow, {1234, std::nullopt, false});
  std::thread show([&] { EXPECT_EQ(player.Play(WaitAMinuteAtATime), kWindowClosedExitCode); });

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
    ASSERT_TRUE(Shows(player, paused)) << "burst " << burst << ": the show never took it";
  }
  player.Stop();
  show.join();
}
}  // namespace
