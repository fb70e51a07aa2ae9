/*
 * Redraws one line of standard error in place, with drawn_ telling Show and Clear whether a bar is
 * on it.
 */
#include "tools/capture/progress_bar.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
constexpr int kBarWidth = 40;
}  // namespace

void ProgressBar::Show(TimeUnits now, bool graphics) {
  if (!enabled_) return;
  if (!graphics) {
    Clear();
    return;
  }
  const int64_t tenths = now / (kUnitsPerSecond / 10);
  if (drawn_ && tenths == tenths_shown_) return;
  tenths_shown_ = tenths;
  const double seconds = UnitsToSeconds(now);
  // Capped at 1 because a time past the total would make the count of dots negative. At 15 s of 60
  // s, 10 of the 40 cells are filled.
  const double done = std::min(1.0, seconds / total_);
  const int filled = static_cast<int>(done * kBarWidth);
  const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '.');
  std::fprintf(stderr, "\r[%s] %6.1f s of %.1f s", bar.c_str(), seconds, total_);
  std::fflush(stderr);
  drawn_ = true;
}

void ProgressBar::Clear() {
  if (!drawn_) return;
  // Back to the line's start, then erase to its end.
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  drawn_ = false;
}
