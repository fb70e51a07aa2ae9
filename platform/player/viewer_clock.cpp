/*
 * Maps the pacing clock to the show as a straight line: an anchor pair and a slope of 2^step, read
 * one way by DueAt and the other by WhenDue. A pause or a new speed first moves the anchor to the
 * present point, so the show's instant does not jump.
 */
#include "platform/player/viewer_clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

void ViewerClock::Anchor(double now, TimeUnits instant) {
  anchor_now_ = now;
  anchor_instant_ = instant;
}

TimeUnits ViewerClock::DueAt(double now) const {
  if (paused_ || now <= anchor_now_) return anchor_instant_;
  return anchor_instant_ + SecondsToUnits((now - anchor_now_) * Speed());
}

double ViewerClock::WhenDue(TimeUnits instant) const {
  if (paused_) return std::numeric_limits<double>::infinity();
  if (instant <= anchor_instant_) return anchor_now_;
  return anchor_now_ + UnitsToSeconds(instant - anchor_instant_) / Speed();
}

void ViewerClock::Pause(double now) {
  if (paused_) return;
  Anchor(now, DueAt(now));
  paused_ = true;
}

void ViewerClock::Play(double now) {
  if (!paused_) return;
  paused_ = false;
  // The instant stays where it stood, so the seconds spent paused are not counted.
  anchor_now_ = now;
}

void ViewerClock::SetSpeedStep(double now, int step) {
  // Time so far must be counted at the old speed, so this comes before the step changes: 10 s
  // after an anchor at 0, going from 1x to 2x stays at 10 s instead of leaping to 20 s.
  Anchor(now, DueAt(now));
  speed_step_ = std::clamp(step, kSlowestSpeedStep, kFastestSpeedStep);
}

double ViewerClock::Speed() const {
  return std::ldexp(1.0, speed_step_);
}
