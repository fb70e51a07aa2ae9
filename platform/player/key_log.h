// A run's input that changes the show: every key event that reached the
// scan-code port and every break, each at the instant of the show's clock at
// which the machine delivered it. Replaying the log on a fresh machine gives
// the same show; a seek keeps what came before its target and forgets the rest.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc/stepped_machine.h"

class KeyLog {
 public:
  void AddKey(TimeUnits time, uint8_t scan_code);
  void AddBreak(TimeUnits time);
  // Forgets what came after `time`.
  void ForgetAfter(TimeUnits time);
  // True when something came after `time`.
  bool HasEventsAfter(TimeUnits time) const;
  // Schedules every logged event on `machine`, at its instant.
  void ScheduleOn(SteppedMachine& machine) const;
  bool Empty() const { return events_.empty(); }
  // Two logs are the same when they give a run the same input.
  bool operator==(const KeyLog&) const = default;

 private:
  struct Event {
    TimeUnits time;
    bool is_break;
    uint8_t scan_code;
    bool operator==(const Event&) const = default;
  };
  // The first event after `time`.
  std::vector<Event>::const_iterator After(TimeUnits time) const;

  std::vector<Event> events_;  // in time order
};
