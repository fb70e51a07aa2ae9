#include "platform/player/key_log.h"

#include <algorithm>

std::vector<KeyLog::Event>::iterator KeyLog::After(TimeUnits time) {
  return std::upper_bound(events_.begin(), events_.end(), time,
                          [](TimeUnits t, const Event& logged) { return t < logged.time; });
}

void KeyLog::Add(const Event& event) {
  // After any event of the same instant, as the machine delivers them.
  events_.insert(After(event.time), event);
  ++version_;
}

void KeyLog::AddKey(TimeUnits time, uint8_t scan_code) {
  Add({time, false, scan_code});
}

void KeyLog::AddBreak(TimeUnits time) {
  Add({time, true, 0});
}

void KeyLog::ForgetAfter(TimeUnits time) {
  const auto later = After(time);
  if (later == events_.end()) return;
  events_.erase(later, events_.end());
  ++version_;
}

void KeyLog::ScheduleOn(SteppedMachine& machine) const {
  for (const Event& event : events_) {
    if (event.is_break) {
      machine.ScheduleBreak(event.time);
    } else {
      machine.ScheduleKey(event.time, event.scan_code);
    }
  }
}
