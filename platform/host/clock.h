// The host machine's clock: the machine's exact time units as instants of the
// host's monotonic clock, and the thread that delivers the timer ticks.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/machine.h"
#include "platform/pc/machine_timing.h"

using HostClock = std::chrono::steady_clock;

// `units` of machine time as a span of the host's clock, rounded down to the
// host clock's resolution. Exact for any span up to years: no rounding error
// builds up, because every instant is converted from its own exact value.
HostClock::duration HostDuration(TimeUnits units);

// Calls the installed tick handler once per tick instant, on a thread of its
// own. Tick k after installation falls at the installation instant plus
// TickInstant(k), each instant computed from k, so late wake-ups never move
// the ticks after them. A tick that comes late is still delivered (ticks are
// never dropped or merged).
class TickSource {
 public:
  // `handler` is called at every tick from the start, until the first Install;
  // `after_tick` is called after the handler of every tick.
  TickSource(TickHandler handler, std::function<void()> after_tick);
  TickSource(const TickSource&) = delete;
  TickSource& operator=(const TickSource&) = delete;
  ~TickSource();  // stops the thread; no tick is delivered after it returns

  // Makes the ticks call `handler` from now on, with tick instants counted
  // from this call. Returns the handler the ticks called before.
  TickHandler Install(TickHandler handler);
  // Makes the ticks call `handler`, without moving the tick instants.
  void Restore(TickHandler handler);

 private:
  void Run();

  std::function<void()> after_tick_;
  std::mutex mutex_;
  std::condition_variable changed_;
  TickHandler handler_;
  HostClock::time_point epoch_;
  int64_t next_tick_ = 1;    // the number of the next tick since epoch_
  uint64_t generation_ = 0;  // counts installations, so the thread re-reads its schedule
  bool quit_ = false;
  std::thread thread_;  // last: started once everything above is set
};
