/*
 * Supplies the timeline player with the host's sleeping, printing and break handling, and works
 * out for the window when the viewer's line shows. The show's thread sleeps on a condition
 * variable under the player's lock; the line is computed afresh from the player's view at each
 * call, so no timer has to hide it.
 */
#include "platform/host/player.h"

#include <cmath>
#include <cstdio>

#include "platform/host/terminal_break.h"
#include "platform/host/window.h"

namespace {
// The viewer's line stays this long after its last change while playing.
constexpr double kLineShownSeconds = 2;
// While it shows and the show plays, its time is drawn anew this often.
constexpr double kLineRedrawSeconds = 0.1;

void PrintLine(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
}

// True when the line is on view at `seconds`.
bool LineShown(const PlayerView& view, double seconds) {
  // A negative change time means there is no change to show.
  if (view.changed_at < 0 || view.line.empty()) return false;
  return view.paused || seconds - view.changed_at < kLineShownSeconds;
}
}  // namespace

// The player receives this object while it is still being built; it is declared last, so the
// members its callbacks use already exist.
HostPlayer::HostPlayer(DisplayHandoff& handoff, void (*viewer_line_changed)(), Settings settings)
    : viewer_line_changed_(viewer_line_changed),
      player_(*this, handoff,
              {settings.seed, std::move(settings.timeline), settings.start,
               settings.start_at_closing_picture, kWindowStyle, kHostWindowTitle}) {}

void HostPlayer::Sleep(std::unique_lock<std::mutex>& lock, double deadline) {
  // An infinite deadline has no time point to convert to, so only a notification ends this wait.
  // Either wait may also return early, so a return does not prove that the deadline has passed.
  if (std::isinf(deadline)) {
    woken_.wait(lock);
  } else {
    woken_.wait_until(lock, HostTimePoint(deadline));
  }
}

void HostPlayer::ErrorLine(std::string_view line, std::string_view missing_picture) {
  ShowErrorLine(std::string(line));
  if (!missing_picture.empty())
    ShowErrorLine(std::string(kHostWindowTitle) + ": " + std::string(missing_picture));
}

void HostPlayer::ShowErrorLine(std::string line) {
  PrintLine(line);
  error_lines_.push_back(std::move(line));
}

void HostPlayer::WarningLine(std::string_view line) {
  // Not kept, so ErrorLines holds errors only.
  PrintLine(line);
}

bool HostPlayer::TakeBreak() {
  return ::TakePendingBreak();
}

bool HostPlayer::BreakAnswerShown() {
  return BreakEchoed();
}

ViewerLineView HostPlayer::ViewerLine(HostClock::time_point now, uint64_t serial) {
  PlayerView view = player_.View(serial);
  if (!LineShown(view, HostSeconds(now))) return {};
  return {std::move(view.line), view.line_place};
}

std::optional<HostClock::time_point> HostPlayer::ViewerLineChangesAt(HostClock::time_point now,
                                                                     uint64_t serial) {
  const PlayerView view = player_.View(serial);
  const double seconds = HostSeconds(now);
  if (view.paused || !LineShown(view, seconds)) return std::nullopt;
  // The earlier of redraw and hiding: for a change at 10.0 s, asking at 11.95 gives 12.0, not
  // 12.05.
  return HostTimePoint(std::min(seconds + kLineRedrawSeconds, view.changed_at + kLineShownSeconds));
}
