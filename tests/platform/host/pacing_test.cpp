// The real program's pace: each "Failed" of the banner reaches the terminal at
// its tick, counted from the first line, whatever the delays before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <sstream>
#include <thread>

#include "platform/pc/machine_timing.h"
#include "tests/support/build_directory.h"
#include "tests/support/child_process.h"
#include "x_display.h"

namespace {
constexpr auto kPatience = std::chrono::seconds(60);
// The ticks at which the five answers come (the banner's limits plus one).
constexpr int kFailedTicks[] = {41, 61, 81, 101, 121};
constexpr double kToleranceMs = 20;
// A sleep of this test's own that wakes this much late shows a machine too
// busy for its clock readings to say anything about the program's pace.
constexpr double kBusyMachineMs = 5;
constexpr int kAttempts = 3;

using Milliseconds = std::chrono::duration<double, std::milli>;

// Wakes every 5 ms for as long as it runs and notes how late each wake-up is.
class WakeUpProbe {
 public:
  WakeUpProbe() {
    thread_ = std::thread([this] {
      auto next = TestClock::now();
      while (!stop_.load()) {
        next += std::chrono::milliseconds(5);
        std::this_thread::sleep_until(next);
        lateness_.push_back({next, Milliseconds(TestClock::now() - next).count()});
      }
    });
  }
  ~WakeUpProbe() { Stop(); }
  void Stop() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
  }
  // The latest wake-up between `from` and `to` (after Stop).
  double WorstMs(TestClock::time_point from, TestClock::time_point to) const {
    double worst = 0;
    for (const auto& [due, late] : lateness_) {
      if (due >= from && due <= to) worst = std::max(worst, late);
    }
    return worst;
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::pair<TestClock::time_point, double>> lateness_;
  std::thread thread_;
};

struct BannerTimes {
  TestClock::time_point started;  // when the program was started
  TestClock::time_point first_line;
  std::vector<TestClock::time_point> failed;  // when each "Failed" came
  double probe_worst_ms = 0;
};

// Plays the banner once in a window of its own, noting when its pieces come.
BannerTimes PlayBanner() {
  XvfbServer server(1280, 1024);
  XWindowManager manager(server.Name(), "demo", 0, 0);
  XClient client(server.Name());
  WakeUpProbe probe;
  ChildProcess demo((BuildDirectory() / "demo").string(),
                    {{"DISPLAY", server.Name()}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
  const std::optional<MappedWindow> window = manager.WaitForWindow(kPatience);
  const bool banner_done = demo.WaitForOutput("Using Nosound driver..\n", kPatience);
  probe.Stop();
  BannerTimes times;
  times.started = demo.Started();
  if (window) client.Close(window->id);
  demo.WaitForExit(kPatience);
  if (!banner_done) return times;
  for (const OutputPiece& piece : demo.OutputPieces()) {
    if (piece.text.find("Probing") != std::string::npos) times.first_line = piece.arrived;
    // Each write reaches the pipe whole, so a piece never splits a word.
    for (size_t at = piece.text.find("Failed"); at != std::string::npos;
         at = piece.text.find("Failed", at + 1)) {
      times.failed.push_back(piece.arrived);
    }
  }
  if (!times.failed.empty())
    times.probe_worst_ms = probe.WorstMs(times.first_line, times.failed.back());
  return times;
}

double TickMs(int tick) {
  return UnitsToSeconds(TickInstant(tick)) * 1000;
}

TEST(Pacing, EachFailedComesAtItsTickWithin20MsOfTheSchedule) {
  std::ostringstream busy_runs;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const BannerTimes times = PlayBanner();
    ASSERT_EQ(times.failed.size(), std::size(kFailedTicks));
    // Never early: the tick clock starts after the program does, and each
    // answer is written after its tick.
    for (size_t k = 0; k < times.failed.size(); ++k) {
      EXPECT_GE(Milliseconds(times.failed[k] - times.started).count(), TickMs(kFailedTicks[k]))
          << "answer " << k << " came before its tick";
    }
    std::ostringstream errors;
    bool on_time = true;
    for (size_t k = 0; k < times.failed.size(); ++k) {
      const double error =
          Milliseconds(times.failed[k] - times.first_line).count() - TickMs(kFailedTicks[k]);
      errors << " " << error;
      on_time = on_time && std::abs(error) <= kToleranceMs;
    }
    if (on_time) return;
    // A late wake-up of the program or of this test's reader is the machine's
    // load, not the program's pace; only a quiet machine's reading counts.
    if (times.probe_worst_ms < kBusyMachineMs) {
      FAIL() << "off the tick schedule by (ms):" << errors.str()
             << " on a quiet machine (the test's own sleeps woke at most " << times.probe_worst_ms
             << " ms late)";
    }
    busy_runs << " [off by" << errors.str() << " ms; sleeps woke up to " << times.probe_worst_ms
              << " ms late]";
  }
  GTEST_SKIP() << "the machine was too busy in all " << kAttempts
               << " runs to read the pace:" << busy_runs.str();
}
}  // namespace
