#include "platform/player/timeline_player.h"

#include <algorithm>
#include <limits>

#include "platform/player/player_core.h"

namespace {
// True when `wait` holds `instant` as the capture counts it: the display at
// an instant is that of the wait it falls in, or ends; at 0, the first one.
bool Holds(ShowWait wait, TimeUnits instant) {
  return (wait.from < instant && instant <= wait.until) || (instant == 0 && wait.from == 0);
}

// True when the run has marked a scene that the timeline does not have at
// that instant: the timeline no longer tells this run's show.
bool PartsFrom(const std::vector<SceneMark>& marked, const ShowTimeline& timeline) {
  if (marked.size() > timeline.scenes.size()) return true;
  return !marked.empty() && marked.back() != timeline.scenes[marked.size() - 1];
}
}  // namespace

TimelinePlayer::TimelinePlayer(PlayerMachine& machine, DisplayHandoff& handoff, Settings settings)
    : machine_(machine),
      handoff_(handoff),
      seed_(settings.seed),
      style_(settings.style),
      program_name_(std::move(settings.program_name)) {
  if (settings.timeline) {
    known_timelines_.Remember(log_, *settings.timeline);
    timeline_ = std::move(settings.timeline);
    timeline_in_use_ = true;
  }
  if (settings.start > 0) seek_target_ = settings.start;
  start_at_closing_picture_ = settings.start_at_closing_picture;
  if (start_at_closing_picture_) timeline_in_use_ = true;
}

// --- The run loop ----------------------------------------------------------------

void TimelinePlayer::EndRun() {
  throw RunEnds{};
}

int TimelinePlayer::Play(void (*program)()) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stop_code_) return *stop_code_;
    if (timeline_in_use_) WorkOutTimeline(program, lock);
    if (start_at_closing_picture_) {
      seek_target_ = timeline_->ClosingPicture();
      start_at_closing_picture_ = false;
    }
    if (!commands_.empty()) {
      // Left by a run that ended to work the timeline out for them: they go
      // from where that run stood, and the log they leave is looked at again.
      const TimeUnits from = seek_target_.value_or(0);
      const double now = machine_.Now();
      if (const std::optional<TimeUnits> target = TakeCommands(from, now, *timeline_)) {
        if (*target < from) ForgetInputAfter(*target);
        seek_target_ = *target;
      }
      UpdateClock(now);
      TellViewChanged(lock);
      continue;
    }

    PlayerCore core(*this);
    core.SetTimeOfDay(seed_);
    log_.ScheduleOn(core);
    wait_ = {};
    const double now = machine_.Now();
    if (!seek_target_) clock_.Anchor(now, 0);  // a run from the start is paced from now
    UpdateClock(now);
    lock.unlock();
    int exit_code = 0;
    try {
      exit_code = RunOnMachine(core, program);
    } catch (const RunEnds&) {
      lock.lock();
      continue;
    }
    lock.lock();
    // The run that ended is its key log's show: its own scenes and length.
    seek_target_.reset();
    const ShowTimeline played{core.SceneMarks(), core.Now()};
    known_timelines_.Remember(log_, played);
    if (!style_.stays_after_the_end) return exit_code;
    if (!TimelineFresh() || *timeline_ != played) AdoptTimeline(played, lock);
    WaitAtTheEnd(core, exit_code, lock);
  }
}

void TimelinePlayer::WorkOutTimeline(void (*program)(), std::unique_lock<std::mutex>& lock) {
  if (TimelineFresh()) return;
  if (const ShowTimeline* known = known_timelines_.Find(log_)) {
    AdoptTimeline(*known, lock);
    return;
  }
  // The log changes only on the show's side, which this is.
  const KeyLog log = log_;
  lock.unlock();
  const ShowTimeline worked_out = ::WorkOutTimeline(program, seed_, log);
  lock.lock();
  known_timelines_.Remember(log, worked_out);
  AdoptTimeline(worked_out, lock);
}

void TimelinePlayer::AdoptTimeline(ShowTimeline timeline, std::unique_lock<std::mutex>& lock) {
  timeline_ = std::move(timeline);
  timeline_log_ = log_;
  // Only the show's side changes the timeline, so it holds while unlocked.
  lock.unlock();
  machine_.TimelineChanged(*timeline_);
  lock.lock();
}

void TimelinePlayer::WaitAtTheEnd(PlayerCore& core, int exit_code,
                                  std::unique_lock<std::mutex>& lock) {
  const TimeUnits end = core.Now();
  ended_ = true;
  wait_ = {end, end};
  clock_.Anchor(machine_.Now(), end);
  awaiting_present_ = false;
  lock.unlock();
  machine_.ShowEnded(exit_code, end);
  const uint64_t serial = handoff_.Offer(core.Display());
  lock.lock();
  RecordOffer(serial, wait_);
  UpdateClock(machine_.Now());
  TellViewChanged(lock);
  for (;;) {
    if (stop_code_) return;
    pending_keys_.clear();  // the show reads no more keys
    if (!commands_.empty()) {
      const double now = machine_.Now();
      const std::optional<TimeUnits> target = TakeCommands(end, now, *timeline_);
      const bool back = target && *target < end;
      if (back) {
        ForgetInputAfter(*target);
        seek_target_ = *target;
        ended_ = false;
      }
      UpdateClock(now);
      TellViewChanged(lock);
      if (back) return;
      continue;
    }
    machine_.Sleep(lock, std::numeric_limits<double>::infinity());
  }
}

// --- The paced wait ----------------------------------------------------------------

void TimelinePlayer::Pace(PlayerCore& core, TimeUnits until) {
  if (Unpaced(until)) {
    // Played unpaced up to the target: a cheap look at the viewer's side.
    machine_.LetEventsIn();
    if (!viewer_side_changed_.load(std::memory_order_acquire)) return;
  }
  std::unique_lock lock(mutex_);
  viewer_side_changed_.store(false, std::memory_order_relaxed);
  if (stop_code_) EndRun();
  if (Unpaced(until)) {
    if (commands_.empty()) return;
    // Without a timeline that fits the log the commands wait for it: the
    // next run works it out and takes them from this target.
    if (!TimelineFresh()) EndRun();
    const double now = machine_.Now();
    const std::optional<TimeUnits> target = TakeCommands(*seek_target_, now, *timeline_);
    bool replay = false;
    if (target) {
      seek_target_ = *target;
      // Ahead of the run, with nothing logged after it, it is reached on the
      // way; behind it, the run is played again from the start.
      const bool ahead = *target > core.Now() || (*target == 0 && core.Now() == 0);
      replay = !ahead || log_.HasEventsAfter(*target);
      if (replay) ForgetInputAfter(*target);
    }
    UpdateClock(now);
    TellViewChanged(lock);
    if (replay) EndRun();
    if (Unpaced(until)) return;
  }
  PacedWait(core, until, lock);
}

void TimelinePlayer::PacedWait(PlayerCore& core, TimeUnits until,
                               std::unique_lock<std::mutex>& lock) {
  double now = machine_.Now();
  const bool landing = seek_target_.has_value();
  if (landing) {
    // This wait holds the target: the show is paced again from there.
    clock_.Anchor(now, *seek_target_);
    seek_target_.reset();
  }
  wait_ = {core.Now(), until};
  if (style_.timeline_always_on_view && !TimelineFresh() && timeline_ &&
      PartsFrom(core.SceneMarks(), *timeline_)) {
    // An Esc moved the scenes: the show is played again to here, with the
    // timeline worked out anew.
    seek_target_ = CurrentInstant(now);
    EndRun();
  }
  lock.unlock();
  const uint64_t serial = handoff_.Offer(core.Display());
  lock.lock();
  RecordOffer(serial, wait_);
  if (landing) {
    // The target is seen before the show moves on from it, however late
    // the presenter comes.
    landed_serial_ = serial;
    awaiting_present_ = serial > presented_serial_;
    if (changed_at_ >= 0) changed_at_ = now;
    UpdateClock(now);
    TellViewChanged(lock);
  }
  for (;;) {
    if (stop_code_) EndRun();
    now = machine_.Now();
    DeliverInput(core, now);
    if (!commands_.empty()) {
      TakeCommandsInWait(core, until, now, lock);
      if (seek_target_) return;  // past this wait
      continue;                  // more may have come meanwhile
    }
    const double due = clock_.WhenDue(until);
    if (now >= due) {
      if (now - due > style_.most_behind_seconds)
        clock_.Anchor(now - style_.most_behind_seconds, until);
      return;
    }
    machine_.Sleep(lock, due);
  }
}

void TimelinePlayer::TakeCommandsInWait(PlayerCore& core, TimeUnits until, double now,
                                        std::unique_lock<std::mutex>& lock) {
  const TimeUnits current = CurrentInstant(now);
  clock_.Anchor(now, current);
  std::optional<TimeUnits> target;
  if (TimelineFresh()) {
    target = TakeCommands(current, now, *timeline_);
  } else if (const std::optional<TimeUnits> back = TargetByAnyTimeline(current, until);
             back && !Holds(wait_, *back) && *back <= core.Now()) {
    // Back, and there by any timeline: the log is cut at the target, and the
    // run that replays to it has the timeline of what is left.
    ShowTimeline up_to_here;
    up_to_here.length = until;
    target = TakeCommands(current, now, up_to_here);
  } else {
    // They wait for the timeline of the log as it is: the next run works it
    // out and takes them from here.
    NoteLineBeforeSeek();
    seek_target_ = current;
    UpdateClock(now);
    EndRun();
  }
  bool back = false;
  if (target && Holds(wait_, *target)) {
    clock_.Anchor(now, *target);  // within this wait, whose display is on view
  } else if (target) {
    seek_target_ = *target;
    back = *target <= core.Now();
    if (back) ForgetInputAfter(*target);
  }
  UpdateClock(now);
  TellViewChanged(lock);
  if (back) EndRun();
}

std::optional<TimeUnits> TimelinePlayer::TakeCommands(TimeUnits from, double now,
                                                      const ShowTimeline& timeline) {
  NoteLineBeforeSeek();
  std::optional<TimeUnits> target;
  for (const ViewerCommand& command : commands_) {
    switch (command.kind) {
      case ViewerCommand::kPlayPause:
        viewer_paused_ = !viewer_paused_;
        if (!viewer_paused_) stepping_ = false;
        break;
      case ViewerCommand::kStepRefresh:
        // As in mpv: a step while playing pauses first.
        viewer_paused_ = stepping_ = true;
        target = SeekTarget(command, target.value_or(from), timeline);
        break;
      case ViewerCommand::kSpeedStep:
        clock_.SetSpeedStep(now, clock_.SpeedStep() + command.amount);
        break;
      case ViewerCommand::kNormalSpeed:
        clock_.SetSpeedStep(now, 0);
        break;
      default:
        // Each seek goes from where the one before it went.
        target = SeekTarget(command, target.value_or(from), timeline);
        break;
    }
  }
  commands_.clear();
  changed_at_ = now;
  return target;
}

std::optional<TimeUnits> TimelinePlayer::TargetByAnyTimeline(TimeUnits from,
                                                             TimeUnits known) const {
  ShowTimeline up_to_known;
  up_to_known.length = known;
  std::optional<TimeUnits> target;
  for (const ViewerCommand& command : commands_) {
    if (!Seeks(command)) continue;
    if (command.kind == ViewerCommand::kToTenth || command.kind == ViewerCommand::kToEnd)
      return std::nullopt;
    target = SeekTarget(command, target.value_or(from), up_to_known);
    // One that reached `known` may have been cut there.
    if (*target >= known) return std::nullopt;
  }
  return target;
}

void TimelinePlayer::DeliverInput(PlayerCore& core, double now) {
  // The clock has not moved past the core's Now() yet: a key is delivered at
  // the instant it came (one that came during a seek, where the seek landed),
  // or just after the last one the core has passed, so that a replay
  // delivers it between the same two steps of the show.
  size_t delivered = 0;
  for (; delivered < pending_keys_.size(); ++delivered) {
    const PendingKey& key = pending_keys_[delivered];
    const TimeUnits at = std::max(key.due.value_or(CurrentInstant(now)), core.Now() + 1);
    // The show reads the port when its wait ends, and sees its last event
    // only. A key given while the viewer's clock stands (paused, or a seek
    // landing) holds the port until its wait ends, so that the show reads
    // it: the events after it go to the waits that follow. A press and its
    // release while paused are a press the show acts on when it goes on.
    if (port_held_ && at <= port_held_->until) break;
    core.ScheduleKey(at, key.scan_code);
    log_.AddKey(at, key.scan_code);
    if (clock_.Paused()) port_held_ = ShowWait{at, wait_.until};
  }
  pending_keys_.erase(pending_keys_.begin(), pending_keys_.begin() + delivered);
  // Those left come where the viewer is when their wait comes.
  for (PendingKey& key : pending_keys_)
    key.due.reset();
}

void TimelinePlayer::ForgetInputAfter(TimeUnits instant) {
  log_.ForgetAfter(instant);
  if (port_held_ && port_held_->from > instant) port_held_.reset();
}

void TimelinePlayer::UpdateClock(double now) {
  if (viewer_paused_ || hidden_ || awaiting_present_ || seek_target_) {
    clock_.Pause(now);
  } else {
    clock_.Play(now);
  }
}

TimeUnits TimelinePlayer::CurrentInstant(double now) const {
  return std::clamp(clock_.DueAt(now), wait_.from, wait_.until);
}

void TimelinePlayer::TellViewChanged(std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  machine_.ViewChanged();
  lock.lock();
}

// --- What the run's core hands over --------------------------------------------------

void TimelinePlayer::ConsoleWritten(int64_t index, TimeUnits instant, std::string_view cp437) {
  const bool first_time = console_echo_.FirstTime(index, instant, cp437);
  if (answer_writes_kept_off_ > 0) {
    --answer_writes_kept_off_;
    return;
  }
  if (first_time) machine_.EchoConsole(cp437);
}

void TimelinePlayer::ErrorWritten(std::string_view line, std::string_view missing_picture) {
  // A fatal error ends its run: each time a run comes to it is an ending.
  machine_.ErrorLine(line, missing_picture);
}

void TimelinePlayer::Warned(std::string_view line) {
  if (warned_.emplace(line).second) machine_.WarningLine(line);
}

bool TimelinePlayer::TakeViewersBreak(TimeUnits instant) {
  // Made while the show is not on view, it waits until it is.
  if (seek_target_) return false;
  if (!machine_.TakeBreak()) return false;
  // The show answers with "^C" and a line end: two writes.
  constexpr int kAnswerWrites = 2;
  if (machine_.BreakAnswerShown()) answer_writes_kept_off_ = kAnswerWrites;
  std::lock_guard lock(mutex_);
  log_.AddBreak(instant);
  return true;
}
