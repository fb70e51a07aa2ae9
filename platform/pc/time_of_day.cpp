/*
 * Adds the fraction of a second, which std::tm lacks, to the local time of day.
 */
#include "platform/pc/time_of_day.h"

#include <algorithm>
#include <ctime>

uint32_t TimeOfDayAt(std::chrono::system_clock::time_point at) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  const auto since_second = at - std::chrono::system_clock::from_time_t(seconds);
  const auto hundredths =
      std::chrono::duration_cast<std::chrono::duration<int64_t, std::centi>>(since_second).count();
  const int64_t seconds_since_midnight = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  // 12:00:00.25 gives 43200 * 100 + 25 = 4320025. The clamp keeps the fraction within its second
  // should to_time_t round up.
  return static_cast<uint32_t>(std::min<int64_t>(
      seconds_since_midnight * 100 + std::clamp<int64_t>(hundredths, 0, 99), kLastHundredthOfDay));
}
