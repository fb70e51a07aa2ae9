// The display as it crosses from the show to whoever presents it: the show
// offers a copy of its video hardware at each of its paced waits, the
// presenter (the window's thread, the page's animation frame) takes the
// newest copy when it is about to present, and says which one it presented.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/pc/display_state.h"

// The presenter sleeps until woken (the window in its event queue, the page
// until an animation frame), so a new copy comes with a wake-up. At most one
// wake-up is on its way at a time.
//
// Why no wake-up is lost: `wake_up_queued_` is true exactly from the offer that
// posts a wake-up until the presenter has taken that wake-up, and both change
// it under the lock that guards the copy. An offer therefore either posts a
// wake-up itself or finds one that the presenter has not taken yet; and the
// presenter, once it has taken one (WakeUpTaken), reads HasNewer before it
// next decides to sleep. So it never sleeps for good while a copy newer than
// the one it shows is kept.
class DisplayHandoff {
 public:
  // `post_wake_up` wakes the presenter; it is called on the show's side,
  // outside the lock, after an offer that changed what the display shows and
  // found no wake-up on its way.
  explicit DisplayHandoff(void (*post_wake_up)());

  // Called on the show's side. Keeps a copy of `state` unless it shows the
  // same as the copy kept last, and returns the serial number of the copy
  // that shows it (1 for the first offer, one more for each change).
  uint64_t Offer(const DisplayState& state);

  // Called by the presenter when it has taken the wake-up.
  void WakeUpTaken();
  // Called by the presenter. When a copy newer than `*serial` is kept,
  // copies it into `into`, sets `*serial` to its number and returns true.
  // Serial 0 means nothing taken yet.
  bool TakeNewer(DisplayState& into, uint64_t* serial);
  // True when TakeNewer would take a copy.
  bool HasNewer(uint64_t serial);

 private:
  void (*post_wake_up_)();
  std::mutex mutex_;
  std::unique_ptr<DisplayState> latest_;
  uint64_t serial_ = 0;  // 0 until the first offer
  bool wake_up_queued_ = false;
};
