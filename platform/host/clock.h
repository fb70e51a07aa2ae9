// The host machine's clock: the host's monotonic clock, and its instants as
// the seconds that a ViewerClock counts in.
#pragma once

#include <chrono>

using HostClock = std::chrono::steady_clock;

inline double HostSeconds(HostClock::time_point time) {
  return std::chrono::duration<double>(time.time_since_epoch()).count();
}

inline HostClock::time_point HostTimePoint(double seconds) {
  return HostClock::time_point(
      std::chrono::duration_cast<HostClock::duration>(std::chrono::duration<double>(seconds)));
}
