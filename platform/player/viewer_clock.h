// The show's time as a viewer plays it: which instant of the show is due at
// each instant of the clock that paces it (the host's monotonic clock, the
// page's), at a speed from 1/8 to 8 times, or paused. The window and the page
// keep one each.
#pragma once

#include <cstdint>

#include "platform/pc/machine_timing.h"

// Speeds are powers of two: 2^-3 (1/8) to 2^3 (8).
inline constexpr int kSlowestSpeedStep = -3;
inline constexpr int kFastestSpeedStep = 3;

class ViewerClock {
 public:
  // From the pacing clock's `now` (in seconds, of any origin) on, the show is
  // due at `instant` and after it at the clock's speed; paused stays paused.
  void Anchor(double now, TimeUnits instant);
  // The instant of the show that is due at `now`.
  TimeUnits DueAt(double now) const;
  // When the show is due at `instant` (at or after the anchor), in the pacing
  // clock's seconds; never while paused (infinity).
  double WhenDue(TimeUnits instant) const;

  void Pause(double now);
  void Play(double now);
  bool Paused() const { return paused_; }

  // The speed as 2^step, step from kSlowestSpeedStep to kFastestSpeedStep;
  // a step outside is taken as the nearest within.
  void SetSpeedStep(double now, int step);
  int SpeedStep() const { return speed_step_; }
  double Speed() const;

 private:
  double anchor_now_ = 0;
  TimeUnits anchor_instant_ = 0;
  int speed_step_ = 0;
  bool paused_ = false;
};
