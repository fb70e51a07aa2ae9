#include "platform/player/timeline_player.h"

#include <algorithm>

TimelinePlayer::TimelinePlayer(const Settings& settings) : seed_(settings.seed) {
  if (settings.start && *settings.start > 0) replay_to_ = *settings.start;
  start_at_closing_picture_ = settings.start_at_closing_picture;
}

bool TimelinePlayer::TimelineStale() const {
  return !timeline_ || timeline_log_version_ != log_.Version();
}

bool TimelinePlayer::TimelineWanted() const {
  // A replay to a seek's target that was taken by a stale timeline (a seek
  // back) wants it too: the run that follows is the one to show.
  const bool replaying_by_stale = replay_to_ && timeline_;
  return TimelineStale() && (!commands_.empty() || start_at_closing_picture_ || replaying_by_stale);
}

void TimelinePlayer::TimelineWorkedOut(ShowTimeline timeline, uint64_t log_version) {
  timeline_ = std::move(timeline);
  timeline_log_version_ = log_version;
  if (start_at_closing_picture_)
    replay_to_ = SeekTarget(ViewerCommand{ViewerCommand::kToEnd}, 0, *timeline_);
  start_at_closing_picture_ = false;
}

void TimelinePlayer::StartRun(SteppedMachine& core, double now) {
  core.SetTimeOfDay(seed_);
  log_.ScheduleOn(core);
  clock_.Anchor(now, 0);
}

TimeUnits TimelinePlayer::CurrentInstant(double now) const {
  return std::clamp(clock_.DueAt(now), wait_from_, wait_until_);
}

TimeUnits TimelinePlayer::ShownInstant(double now) const {
  return replay_to_ ? *replay_to_ : CurrentInstant(now);
}

bool TimelinePlayer::Paced(const SteppedMachine& core, TimeUnits until, double now) {
  if (replay_to_) {
    if (until < *replay_to_) return false;  // played unpaced up to the target
    // This wait holds the target: the show is paced again from there.
    clock_.Anchor(now, *replay_to_);
    replay_to_.reset();
  }
  wait_from_ = core.Now();
  wait_until_ = until;
  return true;
}

void TimelinePlayer::DeliverInput(SteppedMachine& core) {
  // The clock has not moved past the core's Now() yet: a key is delivered at
  // the instant it came, or just after the last one the core has passed, so
  // that a replay delivers it between the same two steps of the show.
  for (const PendingKey& key : pending_keys_) {
    const TimeUnits at = std::max(key.due, core.Now() + 1);
    core.ScheduleKey(at, key.scan_code);
    log_.AddKey(at, key.scan_code);
  }
  pending_keys_.clear();
}

void TimelinePlayer::TakeCommands(const SteppedMachine& core, TimeUnits until, double now) {
  // The commands go by a timeline that is worked out first when stale, with
  // the show shown again where it is now; but a seek back lands where it
  // lands by any timeline, so it is taken at once, and the one replay it
  // makes has the timeline worked out first.
  if (TimelineStale()) {
    const ViewerCommand& next = commands_.front();
    const TimeUnits current = CurrentInstant(now);
    if (Seeks(next) && next.kind != ViewerCommand::kToTenth && next.kind != ViewerCommand::kToEnd) {
      ShowTimeline up_to_now;
      up_to_now.length = current;
      const TimeUnits target = SeekTarget(next, current, up_to_now);
      if (target < core.Now()) {
        commands_.pop_front();
        last_command_at_ = now;
        log_.ForgetAfter(target);
        throw Replay{target};
      }
    }
    throw Replay{current};
  }
  while (!commands_.empty()) {
    const ViewerCommand command = commands_.front();
    commands_.pop_front();
    const TimeUnits current = CurrentInstant(now);
    clock_.Anchor(now, current);
    last_command_at_ = now;
    switch (command.kind) {
      case ViewerCommand::kPlayPause:
        held_ = false;
        if (clock_.Paused()) {
          clock_.Play(now);
        } else {
          clock_.Pause(now);
        }
        break;
      case ViewerCommand::kSpeedStep:
        clock_.SetSpeedStep(now, clock_.SpeedStep() + command.amount);
        break;
      case ViewerCommand::kNormalSpeed:
        clock_.SetSpeedStep(now, 0);
        break;
      default: {
        const TimeUnits target = SeekTarget(command, current, *timeline_);
        if (target < core.Now()) {
          // Back: the show is played again from its start, with what the
          // viewer pressed before the target.
          log_.ForgetAfter(target);
          throw Replay{target};
        }
        if (target > until) {
          replay_to_ = target;
          return;
        }
        clock_.Anchor(now, target);
        break;
      }
    }
  }
}

bool TimelinePlayer::WaitOver(TimeUnits until, double now, double most_behind) {
  const double due = clock_.WhenDue(until);
  if (now < due) return false;
  if (now - due > most_behind) clock_.Anchor(now - most_behind, until);
  return true;
}

void TimelinePlayer::Command(const ViewerCommand& command) {
  if (command.kind == ViewerCommand::kSeekTo && !commands_.empty() &&
      commands_.back().kind == ViewerCommand::kSeekTo) {
    commands_.back() = command;
  } else {
    commands_.push_back(command);
  }
}

void TimelinePlayer::KeyEvent(uint8_t scan_code, double now) {
  pending_keys_.push_back({CurrentInstant(now), scan_code});
}

void TimelinePlayer::Hold(bool held, double now) {
  if (held && !clock_.Paused()) {
    clock_.Anchor(now, CurrentInstant(now));
    clock_.Pause(now);
    held_ = true;
  } else if (!held && held_) {
    clock_.Play(now);
    held_ = false;
  }
}
