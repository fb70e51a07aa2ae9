#include "platform/host/machine.h"

#include <algorithm>
#include <cstdio>

#include "platform/host/terminal_break.h"
#include "platform/pc/time_of_day.h"
#include "platform/program_exit.h"

HostMachine::HostMachine(DisplayHandoff& handoff)
    : handoff_(handoff), tick_source_(&BiosTickHandler, [this] { AfterTick(); }) {}

HostMachine::~HostMachine() = default;

void HostMachine::Stop() {
  {
    std::lock_guard lock(mutex_);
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
  const HostClock::time_point deadline = HostClock::now() + std::chrono::milliseconds(ms);
  HandOffDisplay();
  SleepUntil(deadline);
}

void HostMachine::AdapterCopyCost(uint32_t bytes) {
  adapter_busy_until_ =
      std::max(adapter_busy_until_, HostClock::now()) + HostDuration(AdapterCopyTime(bytes));
  HandOffDisplay();
  SleepUntil(adapter_busy_until_);
}

uint32_t HostMachine::TimeOfDay() {
  return TimeOfDayAt(std::chrono::system_clock::now());
}

bool HostMachine::TakePendingBreak() {
  return ::TakePendingBreak();
}

void HostMachine::ConsoleOutput(std::string_view cp437) {
  video_.WriteText(cp437);
  console_copy_.Write(cp437);
}

void HostMachine::ErrorOutput(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
}
