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
  // Schedules every logged event on `machine`, at its instant.
  void ScheduleOn(SteppedMachine& machine) const;
  // Counts every change, so that whoever keeps a result worked out from the
  // log can tell that it is stale.
  uint64_t Version() const { return version_; }
  bool Empty() const { return events_.empty(); }

 private:
  struct Event {
    TimeUnits time;
    bool is_break;
    uint8_t scan_code;
  };
  // The first event after `time`.
  std::vector<Event>::iterator After(TimeUnits time);
  void Add(const Event& event);

  std::vector<Event> events_;  // in time order
  uint64_t version_ = 0;
};
