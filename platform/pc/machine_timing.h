// Time on every machine: the timer tick, the display refresh of mode 13h, the
// millisecond and the adapter's memory speed, in one exact unit.
#pragma once

#include <cstdint>

// One unit is 1 / (1007000 * 596591) s, the least unit in which the tick period
// (65536 / 1193182 s), the refresh period (800 * 449 / 25175000 s) and the
// millisecond are all whole numbers, so no instant ever drifts or rounds.
// An hour is about 2.2e15 units, far inside 64 bits.
using TimeUnits = int64_t;
inline constexpr TimeUnits kUnitsPerSecond = 1007000LL * 596591LL;
inline constexpr TimeUnits kUnitsPerMillisecond = kUnitsPerSecond / 1000;

// The PC's timer chip runs at 1193182 Hz and the BIOS ticks every 65536 counts:
// about 18.2065 ticks a second.
inline constexpr TimeUnits kTickPeriod = 32768LL * 1007000LL;  // 65536 / 1193182 s

// Mode 13h refreshes at the 25.175 MHz dot clock over 800 x 449 dots: about 70.086 Hz.
inline constexpr TimeUnits kRefreshPeriod = 1796LL * 8LL * 596591LL;  // 1796 / 125875 s
inline constexpr int kRefreshRateNumerator = 25175000;
inline constexpr int kRefreshRateDenominator = 800 * 449;

// An ISA VGA card of the period took about one refresh period to take in a
// whole 64000-byte screen; a copy into video memory costs that much time, in
// proportion to its size. Without it the effects paced by the machine's own
// speed would be over before a single refresh showed them.
inline constexpr uint32_t kAdapterBytesPerRefresh = 64000;
inline constexpr TimeUnits AdapterCopyTime(uint32_t bytes) {
  return kRefreshPeriod * bytes / kAdapterBytesPerRefresh;
}

// No run of the show lasts longer than an hour: one that would is taken for
// a hang and stopped, and no instant the programs take lies past it.
inline constexpr TimeUnits kLongestRun = 3600 * kUnitsPerSecond;

inline constexpr TimeUnits TickInstant(int64_t tick) {
  return tick * kTickPeriod;
}
inline constexpr TimeUnits RefreshInstant(int64_t refresh) {
  return refresh * kRefreshPeriod;
}
inline constexpr double UnitsToSeconds(TimeUnits units) {
  return static_cast<double>(units) / static_cast<double>(kUnitsPerSecond);
}
inline constexpr TimeUnits SecondsToUnits(double seconds) {
  return static_cast<TimeUnits>(seconds * static_cast<double>(kUnitsPerSecond));
}

// The ticks of the installed handler on a machine that keeps its own clock:
// tick k falls TickInstant(k) after the installation, each from its own exact
// value, so none drifts.
struct TickSchedule {
  TimeUnits epoch = 0;    // the machine's time at the installation
  int64_t delivered = 0;  // ticks delivered since then

  void Restart(TimeUnits now) {
    epoch = now;
    delivered = 0;
  }
  TimeUnits Next() const { return epoch + TickInstant(delivered + 1); }
};
