// The display as it crosses from the show's thread to the window's: the show
// offers a copy of its video hardware whenever it waits, the window takes the
// newest copy when it is about to present.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/pc/display_state.h"

// The window sleeps in its event queue, so a new copy comes with a wake-up
// put in that queue. At most one wake-up is in the queue at a time.
//
// Why no wake-up is lost: `wake_up_queued_` is true exactly from the offer that
// posts a wake-up until the window has taken that wake-up out of its queue,
// and both change it under the lock that guards the copy. An offer therefore
// either posts a wake-up itself or finds one that the window has not taken
// yet; and the window, once it has taken one (WakeUpTaken), reads HasNewer
// before it next decides to sleep. So the window never sleeps for good while
// a copy newer than the one it shows is kept.
class DisplayHandoff {
 public:
  // `post_wake_up` puts a wake-up in the window's event queue; it is called
  // on the show's thread, outside the lock, after an offer that changed what
  // the display shows and found no wake-up queued.
  explicit DisplayHandoff(void (*post_wake_up)());

  // Called by the show's thread. Keeps a copy of `state` unless it shows the
  // same as the copy kept last.
  void Offer(const DisplayState& state);

  // Called by the window's thread when it has taken the wake-up out of its
  // event queue.
  void WakeUpTaken();
  // Called by the window's thread. When a copy newer than `*serial` is kept,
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
