/*
 * Keeps events sorted by time, with one binary search finding where to insert and where to cut.
 */
#include "platform/player/key_log.h"

#include <algorithm>

std::vector<KeyLog::Event>::const_iterator KeyLog::After(TimeUnits time) const {
  // Events at `time` itself are not after it: with events at 5, 5 and 8, After(5) is the one at 8,
  // so ForgetAfter(5) keeps both 5s.
  return std::upper_bound(events_.begin(), events_.end(), time,
                          [](TimeUnits t, const Event& logged) { return t < logged.time; });
}

void KeyLog::AddKey(TimeUnits time, uint8_t scan_code) {
  // After any event of the same instant, as the machine delivers them.
  events_.insert(After(time), {time, false, scan_code});
}

void KeyLog::AddBreak(TimeUnits time) {
  // The fixed scan code lets logs with the same breaks compare equal.
  events_.insert(After(time), {time, true, 0});
}

void KeyLog::ForgetAfter(TimeUnits time) {
  events_.erase(After(time), events_.end());
}

bool KeyLog::HasEventsAfter(TimeUnits time) const {
  return After(time) != events_.end();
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
