// The core every machine plays the show on. The show's time moves only at its
// waits (an idle turn, a delay, the adapter's cost), by the exact time model
// of machine_timing.h: tick k falls k tick periods after the tick handler's
// installation, refreshes count from the machine's start, and key events and
// breaks happen at the instants they are scheduled for. Computing costs no
// time. So a run with the same time of day and the same scheduled input is
// the same run, display for display, on every machine.
//
// How the core is paced is the machine's own: a machine that keeps time with a
// real clock holds each wait until its clock reaches the wait's end
// (WaitBegins); the virtual machine does not hold it at all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/machine.h"
#include "platform/pc/machine_timing.h"


// Thrown by a wait that would pass kLongestRun.
struct ShowHang {};

// The time of day that seeds the random generator unless set: noon.
inline constexpr uint32_t kDefaultTimeOfDay = 12 * 60 * 60 * 100;

// A scene of the show and the instant it began.
struct SceneMark {
  std::string name;
  TimeUnits time;
  bool operator==(const SceneMark&) const = default;
};

class SteppedMachine : public PcMachine {
 public:
  // The time of day that seeds the random generator, in hundredths of a
  // second since midnight: a setting of the run, made before it starts, and
  // the same at every call.
  void SetTimeOfDay(uint32_t hundredths_since_midnight) {
    time_of_day_ = hundredths_since_midnight;
  }

  // The show's clock: the time since the machine started. While the show
  // waits, the instant its wait began.
  TimeUnits Now() const { return now_; }
  int64_t Refreshes() const { return refreshes_; }
  TickHandler CurrentTickHandler() const { return tick_handler_; }
  // The scenes the show has marked so far, in order.
  const std::vector<SceneMark>& SceneMarks() const { return scene_marks_; }

  // The key event `scan_code` (a press code, or a release + 128) reaches the
  // scan-code port at `time`; a time already past means the next instant the
  // clock moves through.
  void ScheduleKey(TimeUnits time, uint8_t scan_code);
  // A Ctrl-Break is made pending at `time`.
  void ScheduleBreak(TimeUnits time);

  // --- Machine ---------------------------------------------------------------
  TickHandler InstallTickHandler(TickHandler handler) override;
  void RestoreTickHandler(TickHandler handler) override;
  void IdleTurn() override;
  void DelayMs(uint16_t ms) override;
  void AdapterCopyCost(uint32_t bytes) override;
  uint32_t TimeOfDay() override { return time_of_day_; }
  uint8_t ReadScanCode() override { return scan_code_; }
  bool TakePendingBreak() override;
  void MarkScene(std::string_view name) override;

 protected:
  // Called as each wait of the show begins, with the instant at which it
  // ends; until then the display shows what the show left. A paced machine
  // returns when its own clock has reached `until` (and may schedule the input
  // that came meanwhile, at instants after Now()); it may also end the run by
  // throwing. The clock then moves to `until`.
  virtual void WaitBegins(TimeUnits until) { (void)until; }
  // Called at every refresh of the display, when the clock passes it.
  virtual void RefreshPassed() {}
  // Called after every copy into video memory, before its cost is charged.
  virtual void ScreenCopied() {}

  // Calls `action` once when the clock reaches `time` (now, if it has),
  // after the tick and the refresh of that instant, and after the actions
  // scheduled before it for the same instant.
  void Schedule(TimeUnits time, std::function<void()> action);

 private:
  // Moves the clock to `until` through every tick, refresh and scheduled
  // action on the way, in time order.
  void Wait(TimeUnits until);

  struct TimedAction {
    TimeUnits time;
    std::function<void()> action;
  };

  uint32_t time_of_day_ = kDefaultTimeOfDay;
  TimeUnits now_ = 0;
  int64_t refreshes_ = 0;
  TickHandler tick_handler_ = &BiosTickHandler;
  TickSchedule tick_schedule_;
  uint64_t ticks_ = 0;                 // every tick since the machine started
  uint64_t ticks_at_idle_return_ = 0;  // ticks_ when the last idle turn returned
  std::vector<TimedAction> actions_;   // kept sorted by time, stable
  size_t next_action_ = 0;
  uint8_t scan_code_ = 0;
  bool break_pending_ = false;
  std::vector<SceneMark> scene_marks_;
};
