#include "platform/virtual/machine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/program_exit.h"

namespace {
struct VirtualHang {};

// Clears the machine in use however a run ends.
struct ActiveMachineScope {
  explicit ActiveMachineScope(Machine* machine) { SetActiveMachine(machine); }
  ~ActiveMachineScope() { SetActiveMachine(nullptr); }
};
}  // namespace

VirtualMachine::VirtualMachine() = default;
VirtualMachine::~VirtualMachine() = default;

void VirtualMachine::Schedule(TimeUnits time, std::function<void()> action) {
  time = std::max(time, now_);
  auto later =
      std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_event_), events_.end(),
                       time, [](TimeUnits t, const TimedEvent& event) { return t < event.time; });
  events_.insert(later, TimedEvent{time, std::move(action)});
}

void VirtualMachine::ScheduleKey(TimeUnits time, uint8_t scan_code) {
  Schedule(time, [this, scan_code] { scan_code_ = scan_code; });
}

void VirtualMachine::ScheduleBreak(TimeUnits time) {
  Schedule(time, [this] { break_pending_ = true; });
}

void VirtualMachine::ProbeAt(TimeUnits time, DisplayObserver observer) {
  Schedule(time, [this, observer = std::move(observer)] { observer(FrameNow(0)); });
}

int VirtualMachine::Run(const std::function<void()>& program) {
  if (ran_) {
    std::fputs("internal error: a virtual machine plays one run only\n", stderr);
    std::abort();
  }
  ran_ = true;
  ActiveMachineScope scope(this);
  try {
    program();
    return 0;
  } catch (const ProgramExit& exit) {
    return exit.code;
  } catch (const VirtualHang&) {
    hung_ = true;
    ErrorOutput("virtual machine: the run passed one virtual hour and was stopped as a hang");
    return kHangExitCode;
  }
}

void VirtualMachine::AdvanceTo(TimeUnits target) {
  if (target > kVirtualHangLimit) throw VirtualHang{};
  for (;;) {
    const TimeUnits next_tick = tick_schedule_.Next();
    const TimeUnits next_refresh = RefreshInstant(refreshes_ + 1);
    const TimeUnits next_event = next_event_ < events_.size()
                                     ? events_[next_event_].time
                                     : std::numeric_limits<TimeUnits>::max();
    const TimeUnits next = std::min({next_tick, next_refresh, next_event});
    if (next > target) break;
    now_ = next;
    if (next == next_tick) {
      ++tick_schedule_.delivered;
      tick_handler_();
    }
    if (next == next_refresh) {
      ++refreshes_;
      if (on_refresh_) on_refresh_(FrameNow(refreshes_));
    }
    while (next_event_ < events_.size() && events_[next_event_].time == next) {
      // The action may schedule more events, so it is moved out first.
      auto action = std::move(events_[next_event_].action);
      ++next_event_;
      action();
    }
  }
  now_ = target;
}

TickHandler VirtualMachine::InstallTickHandler(TickHandler handler) {
  const TickHandler previous = tick_handler_;
  tick_handler_ = handler;
  tick_schedule_.Restart(now_);
  return previous;
}

void VirtualMachine::RestoreTickHandler(TickHandler handler) {
  tick_handler_ = handler;
}

void VirtualMachine::IdleTurn() {
  if (on_wait_) on_wait_(FrameNow(0));
  AdvanceTo(tick_schedule_.Next());
}

void VirtualMachine::DelayMs(uint16_t ms) {
  if (on_wait_) on_wait_(FrameNow(0));
  AdvanceTo(now_ + ms * kUnitsPerMillisecond);
}

void VirtualMachine::AdapterCopyCost(uint32_t bytes) {
  ++screen_copies_;
  if (on_screen_copy_) on_screen_copy_(FrameNow(0));
  if (on_wait_) on_wait_(FrameNow(0));
  AdvanceTo(now_ + AdapterCopyTime(bytes));
}

bool VirtualMachine::TakePendingBreak() {
  const bool pending = break_pending_;
  break_pending_ = false;
  return pending;
}

void VirtualMachine::ConsoleOutput(std::string_view cp437) {
  console_.append(cp437);
  console_log_.push_back({now_, std::string(cp437)});
  video_.WriteText(cp437);
  if (echo_console_) console_copy_.Write(cp437);
}

void VirtualMachine::ErrorOutput(std::string_view line) {
  errors_.append(line);
  errors_ += '\n';
  if (echo_errors_) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
}

void VirtualMachine::ShowWarning(std::string_view line) {
  warnings_.append(line);
  warnings_ += '\n';
  if (on_warning_) {
    on_warning_(line);
  } else if (echo_errors_) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
}

void VirtualMachine::SetVideoMode(uint8_t mode) {
  if (on_mode_change_) on_mode_change_(FrameNow(0));
  PcMachine::SetVideoMode(mode);
}

int VirtualMachine::OpenFile(std::string_view path, int* handle) {
  opened_files_.emplace_back(path);
  opened_file_times_.push_back(now_);
  return PcMachine::OpenFile(path, handle);
}
