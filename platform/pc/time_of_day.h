// The PC's time of day, as the clock tick count since midnight gave it to
// the program: hundredths of a second since local midnight.
#pragma once

#include <chrono>
#include <cstdint>

// The last hundredth of a day; a leap second (tm_sec 60) is folded into it.
inline constexpr uint32_t kLastHundredthOfDay = 8639999;

// The time of day at `at` on the host's wall clock, in local time.
uint32_t TimeOfDayAt(std::chrono::system_clock::time_point at);
