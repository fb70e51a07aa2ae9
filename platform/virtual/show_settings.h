// What a virtual run of the show is told before it starts, as the capture
// tool's and the display log's command lines give it: the time of day that
// seeds the random generator, and an instant at which Esc is pressed.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/virtual/machine.h"

// Esc is held this long, as a quick press of the key.
inline constexpr TimeUnits kEscHeld = kUnitsPerSecond / 10;

struct ShowSettings {
  std::optional<uint32_t> seed;     // the time of day; the machine's default (noon) if not set
  std::optional<TimeUnits> esc_at;  // Esc goes down then and comes up kEscHeld later
};

// Gives `machine` the settings, before its run.
void SetUpShow(VirtualMachine& machine, const ShowSettings& settings);
