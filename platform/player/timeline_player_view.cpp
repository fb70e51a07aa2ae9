// The timeline player's viewer's side: what the window's thread or the
// page's events hand in, and what the viewer's line or bar reads.
#include <algorithm>

#include "platform/player/timeline_player.h"

namespace {
// The copies offered that the player remembers the waits of: the presenter
// shows the newest, or the one before it for a moment.
constexpr size_t kOfferedKept = 4;
}  // namespace

void TimelinePlayer::KeyEvent(uint8_t scan_code) {
  {
    std::lock_guard lock(mutex_);
    // During a seek the key is for the instant the seek lands on.
    std::optional<TimeUnits> due;
    if (!seek_target_) due = CurrentInstant(machine_.Now());
    pending_keys_.push_back({due, scan_code});
  }
  machine_.Wake();
}

void TimelinePlayer::Command(const ViewerCommand& command) {
  {
    std::lock_guard lock(mutex_);
    commands_.push_back(command);
    timeline_in_use_ = true;
    viewer_side_changed_.store(true, std::memory_order_release);
  }
  machine_.Wake();
}

void TimelinePlayer::Hide(bool hidden) {
  {
    std::lock_guard lock(mutex_);
    hidden_ = hidden;
    UpdateClock(machine_.Now());
  }
  machine_.Wake();
  machine_.ViewChanged();
}

void TimelinePlayer::Stop(int exit_code) {
  {
    std::lock_guard lock(mutex_);
    stop_code_ = exit_code;
    viewer_side_changed_.store(true, std::memory_order_release);
  }
  machine_.Wake();
}

void TimelinePlayer::Presented(uint64_t serial) {
  {
    std::lock_guard lock(mutex_);
    presented_serial_ = std::max(presented_serial_, serial);
    if (!awaiting_present_ || serial < landed_serial_) return;
    awaiting_present_ = false;
    UpdateClock(machine_.Now());
  }
  machine_.Wake();
}

PlayerView TimelinePlayer::View(uint64_t serial) {
  std::lock_guard lock(mutex_);
  return ViewWith(serial);
}

PlayerView TimelinePlayer::View() {
  std::lock_guard lock(mutex_);
  return ViewWith(presented_serial_);
}

PlayerView TimelinePlayer::ViewWith(uint64_t serial) const {
  PlayerView view;
  view.paused = viewer_paused_;
  view.ended = ended_;
  view.speed_step = clock_.SpeedStep();
  view.changed_at = changed_at_;
  view.shown = WaitsShownBy(serial);
  view.instant = std::clamp(clock_.DueAt(machine_.Now()), view.shown.from, view.shown.until);
  const bool target_on_view = !seek_target_ && !(awaiting_present_ && serial < landed_serial_);
  const LineState line = target_on_view ? LineState{viewer_paused_, stepping_} : line_before_seek_;
  view.decimals = line.stepping ? kSteppingLineDecimals : kLineDecimals;
  if (timeline_) {
    view.line = ViewerLine(line.paused, view.instant, *timeline_, view.speed_step, view.decimals);
    view.line_place = ViewerLinePlaceAt(view.instant, *timeline_);
  }
  return view;
}

void TimelinePlayer::NoteLineBeforeSeek() {
  if (!seek_target_ && !awaiting_present_) line_before_seek_ = {viewer_paused_, stepping_};
}

void TimelinePlayer::RecordOffer(uint64_t serial, ShowWait wait) {
  if (!offered_.empty() && offered_.back().serial == serial) {
    // The same picture for one more wait.
    ShowWait& shown = offered_.back().wait;
    shown.from = std::min(shown.from, wait.from);
    shown.until = std::max(shown.until, wait.until);
    return;
  }
  offered_.push_back({serial, wait});
  if (offered_.size() > kOfferedKept) offered_.pop_front();
}

ShowWait TimelinePlayer::WaitsShownBy(uint64_t serial) const {
  for (const Offered& offered : offered_) {
    if (offered.serial == serial) return offered.wait;
  }
  // A copy newer than every one recorded is being offered now, for the wait
  // in progress: the presenter may take it before the show has recorded it.
  if (serial > 0 && (offered_.empty() || serial > offered_.back().serial)) return wait_;
  return offered_.empty() ? ShowWait{} : offered_.front().wait;
}
