// The display as it crosses from the show's thread to the window's: the show
// offers a copy of its video hardware whenever it waits, the window takes the
// newest copy when it is about to present.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/display_state.h"

// True when the two show the same picture: the same mode and, in mode 13h,
// the same video memory and DAC; in text mode the same characters and cursor.
bool SameView(const DisplayState& a, const DisplayState& b);

class DisplayHandoff {
 public:
  // `on_new_view` is called (outside the lock) after an offer that changed
  // what the display shows.
  explicit DisplayHandoff(void (*on_new_view)());

  // Called by the show's thread. Keeps a copy of `state` unless it shows the
  // same as the copy kept last.
  void Offer(const DisplayState& state);

  // Called by the window's thread. When a copy newer than `*serial` is kept,
  // copies it into `into`, sets `*serial` to its number and returns true.
  // Serial 0 means nothing taken yet.
  bool TakeNewer(DisplayState& into, uint64_t* serial);
  // True when TakeNewer would take a copy.
  bool HasNewer(uint64_t serial);

 private:
  void (*on_new_view_)();
  std::mutex mutex_;
  std::unique_ptr<DisplayState> latest_;
  uint64_t serial_ = 0;  // 0 until the first offer
};
