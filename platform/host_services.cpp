/*
 * Serves the show's waits, clock, breaks and text on the host. The waits hand off the display
 * first, then block on one condition variable that ticks and Stop notify. Once Stop has set its
 * flag each wait throws ProgramExit, which unwinds the show's thread to the catch in ShowThread,
 * so a busy show ends only at its next wait.
 */
#include "platform/host_services.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/cp437.h"
#include "platform/host_interrupt.h"
#include "platform/program_exit.h"

HostMachine::HostMachine(DisplayHandoff& handoff)
    : handoff_(handoff), tick_source_(&BiosTickHandler, [this] { AfterTick(); }) {}

HostMachine::~HostMachine() = default;

void HostMachine::Stop() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so a waiter cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
  }
  woken_.notify_all();
}

void HostMachine::AfterTick() {
  bool wake;
  {
    std::lock_guard lock(mutex_);
    ++ticks_;
    wake = idle_waiting_;
  }
  if (wake) woken_.notify_all();
}

TickHandler HostMachine::InstallTickHandler(TickHandler handler) {
  return tick_source_.Install(handler);
}

void HostMachine::RestoreTickHandler(TickHandler handler) {
  tick_source_.Restore(handler);
}

void HostMachine::IdleTurn() {
  HandOffDisplay();
  std::unique_lock lock(mutex_);
  idle_waiting_ = true;
  // Ticks that came between turns count as one: after a return at tick 5, a call at tick 8 returns
  // at once and records 8.
  woken_.wait(lock, [&] { return stopping_ || ticks_ != ticks_at_idle_return_; });
  idle_waiting_ = false;
  if (stopping_) throw ProgramExit{kWindowClosedExitCode};
  ticks_at_idle_return_ = ticks_;
}

void HostMachine::SleepUntil(HostClock::time_point deadline) {
  std::unique_lock lock(mutex_);
  if (woken_.wait_until(lock, deadline, [&] { return stopping_; })) {
    throw ProgramExit{kWindowClosedExitCode};
  }
}

void HostMachine::DelayMs(uint16_t ms) {
  // Taken before the hand-off, so the time that takes is part of the delay.
  const HostClock::time_point deadline = HostClock::now() + std::chrono::milliseconds(ms);
  HandOffDisplay();
  SleepUntil(deadline);
}

void HostMachine::AdapterCopyCost(uint32_t bytes) {
  // Copies queue: with the adapter busy until 12 ms, a 4 ms copy asked for at 10 ms ends at 16.
  adapter_busy_until_ =
      std::max(adapter_busy_until_, HostClock::now()) + HostDuration(AdapterCopyTime(bytes));
  HandOffDisplay();
  SleepUntil(adapter_busy_until_);
}

uint32_t HostMachine::TimeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  const auto since_second = now - std::chrono::system_clock::from_time_t(seconds);
  const auto hundredths =
      std::chrono::duration_cast<std::chrono::duration<int64_t, std::centi>>(since_second).count();
  const int64_t seconds_since_midnight = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  // A leap second (tm_sec 60) is folded into the day's last second.
  return static_cast<uint32_t>(std::min<int64_t>(
      seconds_since_midnight * 100 + std::clamp<int64_t>(hundredths, 0, 99), 8639999));
}

bool HostMachine::TakePendingBreak() {
  // Both sources are emptied before they are combined; a short-circuiting test would leave the
  // second break to be reported again.
  const bool from_window = break_pending_.exchange(false);
  const bool from_terminal = TakeTerminalBreak();
  return from_window || from_terminal;
}

void HostMachine::ConsoleOutput(std::string_view cp437) {
  video_.WriteText(cp437);
  const std::string utf8 = Cp437ToUtf8(cp437);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

void HostMachine::ErrorOutput(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
}
