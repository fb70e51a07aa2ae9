/*
 * Keeps key and break events sorted by time and schedules them on a machine in that order. Each
 * change to the events raises version_, so comparing two versions shows whether the log changed
 * between them.
 */
#include "platform/pc/key_log.h"

#include <algorithm>

namespace {
// Into events at 10, 20 and 30, a new one at 20 goes just before the 30.
template <typename Events, typename Event>
void InsertInOrder(Events& events, const Event& event) {
  // After any event of the same instant, as the machine delivers them.
  const auto later =
      std::upper_bound(events.begin(), events.end(), event.time,
                       [](TimeUnits time, const Event& logged) { return time < logged.time; });
  events.insert(later, event);
}
}  // namespace

void KeyLog::AddKey(TimeUnits time, uint8_t scan_code) {
  InsertInOrder(events_, Event{time, false, scan_code});
  ++version_;
}

void KeyLog::AddBreak(TimeUnits time) {
  InsertInOrder(events_, Event{time, true, 0});
  ++version_;
}

void KeyLog::ForgetAfter(TimeUnits time) {
  const auto later =
      std::upper_bound(events_.begin(), events_.end(), time,
                       [](TimeUnits t, const Event& logged) { return t < logged.time; });
  // Events at exactly `time` are kept: with events at 10, 20 and 30, forgetting after 20 drops
  // only the 30. When none is later, the version stays the same.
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
