/*
 * Moves the show's clock from event to event. Idle turns, delays and copy costs all end in Wait,
 * which delivers the ticks, refreshes and scheduled actions that fall due on the way; keys and
 * breaks are such actions, and they only set state that the show reads later.
 */
#include "platform/pc/stepped_machine.h"

#include <algorithm>
#include <limits>

void SteppedMachine::Schedule(TimeUnits time, std::function<void()> action) {
  time = std::max(time, now_);
  // Searching from next_action_ keeps new actions behind those already run, and upper_bound puts
  // equal times in the order they were scheduled.
  auto later = std::upper_bound(
      actions_.begin() + static_cast<std::ptrdiff_t>(next_action_), actions_.end(), time,
      [](TimeUnits t, const TimedAction& scheduled) { return t < scheduled.time; });
  actions_.insert(later, TimedAction{time, std::move(action)});
}

void SteppedMachine::ScheduleKey(TimeUnits time, uint8_t scan_code) {
  Schedule(time, [this, scan_code] { scan_code_ = scan_code; });
}

void SteppedMachine::ScheduleBreak(TimeUnits time) {
  Schedule(time, [this] { break_pending_ = true; });
}

void SteppedMachine::Wait(TimeUnits until) {
  // Thrown before WaitBegins, so the clock has not moved.
  if (until > kLongestRun) throw ShowHang{};
  WaitBegins(until);
  for (;;) {
    const TimeUnits next_tick = tick_schedule_.Next();
    const TimeUnits next_refresh = RefreshInstant(refreshes_ + 1);
    const TimeUnits next_action = next_action_ < actions_.size()
                                      ? actions_[next_action_].time
                                      : std::numeric_limits<TimeUnits>::max();
    const TimeUnits next = std::min({next_tick, next_refresh, next_action});
    // An event exactly at until still belongs to this wait.
    if (next > until) break;
    now_ = next;
    if (next == next_tick) {
      ++tick_schedule_.delivered;
      ++ticks_;
      tick_handler_();
    }
    if (next == next_refresh) {
      ++refreshes_;
      RefreshPassed();
    }
    while (next_action_ < actions_.size() && actions_[next_action_].time == next) {
      // The action may schedule more, so it is moved out first.
      auto action = std::move(actions_[next_action_].action);
      ++next_action_;
      action();
    }
  }
  now_ = until;
}

TickHandler SteppedMachine::InstallTickHandler(TickHandler handler) {
  const TickHandler previous = tick_handler_;
  tick_handler_ = handler;
  // Ticks count afresh from here; RestoreTickHandler leaves the schedule running.
  tick_schedule_.Restart(now_);
  return previous;
}

void SteppedMachine::RestoreTickHandler(TickHandler handler) {
  tick_handler_ = handler;
}

void SteppedMachine::IdleTurn() {
  // Waits only if no tick has come since the last idle turn returned; if a delay has already let
  // one pass, the turn returns at once.
  if (ticks_ == ticks_at_idle_return_) Wait(tick_schedule_.Next());
  ticks_at_idle_return_ = ticks_;
}

void SteppedMachine::DelayMs(uint16_t ms) {
  Wait(now_ + ms * kUnitsPerMillisecond);
}

void SteppedMachine::AdapterCopyCost(uint32_t bytes) {
  ScreenCopied();
  Wait(now_ + AdapterCopyTime(bytes));
}

bool SteppedMachine::TakePendingBreak() {
  const bool pending = break_pending_;
  break_pending_ = false;
  return pending;
}

void SteppedMachine::MarkScene(std::string_view name) {
  scene_marks_.push_back({std::string(name), now_});
}
