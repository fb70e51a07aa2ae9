/*
 * Keeps one copy of the display and its serial number under one mutex, so that the presenter can
 * tell by comparing numbers whether it has fallen behind.
 */
#include "platform/player/display_handoff.h"

#include <cstring>

DisplayHandoff::DisplayHandoff(void (*post_wake_up)())
    : post_wake_up_(post_wake_up), latest_(std::make_unique<DisplayState>()) {}

uint64_t DisplayHandoff::Offer(const DisplayState& state) {
  bool post = false;
  uint64_t serial = 0;
  {
    std::lock_guard lock(mutex_);
    // The first offer is kept even when it matches the default state `latest_` starts with, since
    // serial 0 means no copy yet.
    if (serial_ != 0 && SameView(*latest_, state)) return serial_;
    std::memcpy(latest_.get(), &state, sizeof(DisplayState));
    serial = ++serial_;
    post = !wake_up_queued_;
    wake_up_queued_ = true;
  }
  // The lock is released by now, so the callback can enter this object without deadlock.
  if (post) post_wake_up_();
  return serial;
}

void DisplayHandoff::WakeUpTaken() {
  std::lock_guard lock(mutex_);
  wake_up_queued_ = false;
}

bool DisplayHandoff::TakeNewer(DisplayState& into, uint64_t* serial) {
  std::lock_guard lock(mutex_);
  if (serial_ == *serial) return false;
  std::memcpy(&into, latest_.get(), sizeof(DisplayState));
  *serial = serial_;
  return true;
}

bool DisplayHandoff::HasNewer(uint64_t serial) {
  std::lock_guard lock(mutex_);
  return serial_ != serial;
}
