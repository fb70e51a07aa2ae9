// The settings of a virtual run: the seed is the time of day the show reads,
// and Esc goes down at its instant and comes up kEscHeld later.
#include "platform/virtual/show_settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/keyboard.h"
#include "platform/timer.h"

namespace {
struct KeyChange {
  TimeUnits time;
  uint8_t code;
};

// Plays a program that reads the time of day once and then the scan code
// at every millisecond for `milliseconds`.
std::vector<KeyChange> Play(const ShowSettings& settings, int milliseconds, uint32_t* time_of_day) {
  VirtualMachine machine;
  SetUpShow(machine, settings);
  std::vector<KeyChange> changes;
  machine.Run([&] {
    *time_of_day = machine.TimeOfDay();
    uint8_t last = 0;
    for (int ms = 0; ms <= milliseconds; ++ms) {
      if (ReadScanCode() != last) changes.push_back({machine.Now(), last = ReadScanCode()});
      DelayMs(1);
    }
  });
  return changes;
}

TEST(ShowSettings, EscIsPressedAtItsInstantAndReleasedATenthLater) {
  const TimeUnits esc_at = 250 * kUnitsPerMillisecond;
  uint32_t time_of_day = 0;
  const std::vector<KeyChange> changes = Play({1234, esc_at}, 500, &time_of_day);
  EXPECT_EQ(time_of_day, 1234u);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].time, esc_at);
  EXPECT_EQ(changes[0].code, kScanEscPress);
  EXPECT_EQ(changes[1].time, esc_at + kEscHeld);
  EXPECT_EQ(changes[1].code, kScanEscPress | kScanReleaseBit);
  EXPECT_EQ(kEscHeld, 100 * kUnitsPerMillisecond);
}

TEST(ShowSettings, WithoutSettingsTheShowHasNoonAndNoKeys) {
  uint32_t time_of_day = 0;
  EXPECT_TRUE(Play({}, 500, &time_of_day).empty());
  EXPECT_EQ(time_of_day, kDefaultTimeOfDay);
}
}  // namespace
