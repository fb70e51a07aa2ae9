// The host machine's clock, in this test's own process: idle turns, waits
// that last their length without burning the processor, and the time of day.
#include <algorithm>
#include <ctime>
#include <mutex>

#include "machine_fixture.h"
#include "platform/host/run.h"
#include "platform/machine.h"
#include "platform/pc/machine_timing.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace {
// --- The clock ----------------------------------------------------------------

std::vector<int> ticks_at_idle_returns;
int ticks_counted = 0;
std::mutex ticks_mutex;
void CountTick() {
  std::lock_guard lock(ticks_mutex);
  ++ticks_counted;
}
void TakeTwentyIdleTurns() {
  InstallTickHandler(CountTick);
  for (int turn = 0; turn < 20; ++turn) {
    IdleTurn();
    std::lock_guard lock(ticks_mutex);
    ticks_at_idle_returns.push_back(ticks_counted);
  }
}

TEST_F(HostMachineTest, EachIdleTurnReturnsOnlyOnceATickHasComeSinceTheLastOne) {
  ticks_at_idle_returns.clear();
  ticks_counted = 0;
  EXPECT_EQ(RunOnHostMachine(TakeTwentyIdleTurns), 0);
  ASSERT_EQ(ticks_at_idle_returns.size(), 20u);
  for (size_t turn = 1; turn < ticks_at_idle_returns.size(); ++turn)
    EXPECT_GT(ticks_at_idle_returns[turn], ticks_at_idle_returns[turn - 1]) << turn;
}

std::vector<int> ticks_during_idle_turns;
void IdleTurnsAfterDelays() {
  InstallTickHandler(CountTick);
  for (int attempt = 0; attempt < 5; ++attempt) {
    DelayMs(100);  // ticks come meanwhile
    int before;
    {
      std::lock_guard lock(ticks_mutex);
      before = ticks_counted;
    }
    IdleTurn();
    std::lock_guard lock(ticks_mutex);
    ticks_during_idle_turns.push_back(ticks_counted - before);
  }
}

TEST_F(HostMachineTest, AnIdleTurnAfterTicksHaveComeReturnsWithoutWaitingForAnother) {
  ticks_during_idle_turns.clear();
  EXPECT_EQ(RunOnHostMachine(IdleTurnsAfterDelays), 0);
  ASSERT_EQ(ticks_during_idle_turns.size(), 5u);
  // An idle turn that waited for one more tick would show 1 every time; a
  // tick may come during a turn that returns at once, but not five times.
  EXPECT_NE(std::count(ticks_during_idle_turns.begin(), ticks_during_idle_turns.end(), 0), 0);
}

// --- Waiting ----------------------------------------------------------------------

using Milliseconds = std::chrono::duration<double, std::milli>;
// The host's clock in whole microseconds, the viewer's clock in doubles, and
// the moment between the clock's start and the program's: far less than this.
constexpr double kClockAllowanceMs = 1;
struct WaitMeasure {
  double wall_ms;
  double processor_ms;  // of the whole process, all its threads
};
std::vector<WaitMeasure> waits;

double ProcessorMs() {
  timespec used;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return used.tv_sec * 1000.0 + used.tv_nsec / 1e6;
}

std::chrono::steady_clock::time_point program_start;
std::vector<double> ends_ms;  // each measured wait's end, since the program's start

template <typename Wait>
void Measure(Wait wait) {
  const auto start = std::chrono::steady_clock::now();
  const double processor = ProcessorMs();
  wait();
  const auto end = std::chrono::steady_clock::now();
  waits.push_back({Milliseconds(end - start).count(), ProcessorMs() - processor});
  ends_ms.push_back(Milliseconds(end - program_start).count());
}

int ticks_installed = 0;
void CountInstalledTick() {
  std::lock_guard lock(ticks_mutex);
  ++ticks_installed;
}

void WaitEachWay() {
  program_start = std::chrono::steady_clock::now();
  DelayMs(500);  // the window's first pictures are drawn meanwhile
  Measure([] { DelayMs(1000); });
  Measure([] {
    for (int copy = 0; copy < 70; ++copy)
      AdapterCopyCost(64000);
  });
  Measure([] {
    InstallTickHandler(CountInstalledTick);
    for (;;) {
      {
        std::lock_guard lock(ticks_mutex);
        if (ticks_installed >= 18) break;
      }
      IdleTurn();
    }
  });
}

TEST_F(HostMachineTest, WaitsLastTheirLengthAndBurnNoProcessor) {
  waits.clear();
  ends_ms.clear();
  ticks_installed = 0;
  EXPECT_EQ(RunOnHostMachine(WaitEachWay), 0);
  ASSERT_EQ(waits.size(), 3u);
  // Each wait ends at its instant on the show's clock, which the host's clock
  // paces from the program's start: one that began late, after the host kept
  // the show's thread waiting, ends on time all the same, never before.
  const double refresh_ms = UnitsToSeconds(kRefreshPeriod) * 1000;
  const double tick_ms = UnitsToSeconds(kTickPeriod) * 1000;
  const double show_ends_ms[] = {1500, 1500 + 70 * refresh_ms,
                                 1500 + 70 * refresh_ms + 18 * tick_ms};
  for (size_t i = 0; i < waits.size(); ++i) {
    EXPECT_GE(ends_ms[i], show_ends_ms[i] - kClockAllowanceMs) << "wait " << i;
    // A wait that spun would use about as much processor time as it lasts.
    EXPECT_LT(waits[i].processor_ms, 0.03 * waits[i].wall_ms) << "wait " << i;
  }
}

uint32_t time_of_day = 0;
void ReadTimeOfDay() {
  time_of_day = ActiveMachine().TimeOfDay();
}

int64_t LocalHundredthsSinceMidnight() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 100;
}

TEST_F(HostMachineTest, TheTimeOfDayIsLocalTimeInHundredthsOfASecondSinceMidnight) {
  // Twice, in case midnight falls in between.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int64_t before = LocalHundredthsSinceMidnight();
    ASSERT_EQ(RunOnHostMachine(ReadTimeOfDay), 0);
    const int64_t after = LocalHundredthsSinceMidnight() + 99;
    if (after < before) continue;
    EXPECT_GE(time_of_day, before);
    EXPECT_LE(time_of_day, after);
    return;
  }
}
}  // namespace
