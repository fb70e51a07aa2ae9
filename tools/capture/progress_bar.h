// The progress bar on standard error: virtual seconds done of the show's
// length.
#pragma once

#include "platform/pc/machine_timing.h"

class ProgressBar {
 public:
  // Draws nothing unless `enabled` (not --quiet, and standard error a
  // terminal). The bar is full at `total_seconds`.
  ProgressBar(bool enabled, double total_seconds) : enabled_(enabled), total_(total_seconds) {}

  // Redraws the bar for virtual time `now`, at most once a virtual tenth of a
  // second. The show writes to the console only in text mode, so the bar is
  // drawn only while `graphics` and never shares a line with the console text.
  void Show(TimeUnits now, bool graphics);
  // Takes the bar off its line, before the console or an error writes there.
  void Clear();

 private:
  bool enabled_;
  double total_;
  bool drawn_ = false;
  int64_t tenths_shown_ = -1;
};
