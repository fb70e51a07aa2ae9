#include "platform/host/player.h"

#include <algorithm>
#include <cstdio>

#include "platform/host/machine.h"
#include "platform/program_exit.h"

namespace {
// A show that falls behind the viewer's clock (on a machine too busy to give
// it its turns) makes up for it at once, unpaced; one that falls further
// behind than this (a machine that was suspended) goes on from there instead,
// this far behind.
constexpr double kMostBehindSeconds = 1;
// The viewer's line stays this long after its last change while playing.
constexpr double kLineShownSeconds = 2;
// While it shows and the show plays, its time is drawn anew this often.
constexpr double kLineRedrawSeconds = 0.1;

}  // namespace

HostPlayer::HostPlayer(DisplayHandoff& handoff, void (*viewer_line_changed)(),
                       const Settings& settings)
    : handoff_(handoff), viewer_line_changed_(viewer_line_changed), seed_(settings.seed) {
  if (settings.start && *settings.start > 0) replay_to_ = *settings.start;
  start_at_closing_picture_ = settings.start_at_closing_picture;
}

bool HostPlayer::TimelineStale() const {
  return !timeline_ || timeline_log_version_ != log_.Version();
}

int HostPlayer::Play(void (*program)()) {
  for (;;) {
    std::unique_lock lock(mutex_);
    // The viewer's commands go by the timeline of the show as it now plays:
    // it is worked out again when the key log has changed since.
    if (TimelineStale() && (!commands_.empty() || start_at_closing_picture_)) {
      const KeyLog log = log_;
      lock.unlock();
      ShowTimeline timeline = WorkOutTimeline(program, seed_, log);
      lock.lock();
      timeline_ = std::move(timeline);
      timeline_log_version_ = log.Version();
      if (start_at_closing_picture_)
        replay_to_ = SeekTarget(ViewerCommand{ViewerCommand::kToEnd}, 0, *timeline_);
      start_at_closing_picture_ = false;
    }
    HostMachine core(*this);
    core.SetTimeOfDay(seed_);
    log_.ScheduleOn(core);
    // A run from the start is paced from now.
    clock_.Anchor(HostSeconds(HostClock::now()), 0);
    lock.unlock();
    try {
      return RunOnMachine(core, program);
    } catch (const Replay& replay) {
      lock.lock();
      replay_to_ = replay.target;
    }
  }
}

TimeUnits HostPlayer::CurrentInstant(double now) const {
  return std::clamp(clock_.DueAt(now), wait_from_, wait_until_);
}

void HostPlayer::Pace(HostMachine& core, TimeUnits until) {
  std::unique_lock lock(mutex_);
  if (stopping_) throw ProgramExit{kWindowClosedExitCode};
  if (replay_to_) {
    if (until < *replay_to_) return;  // played unpaced up to the target
    // This wait holds the target: the show is paced again from there.
    clock_.Anchor(HostSeconds(HostClock::now()), *replay_to_);
    replay_to_.reset();
  }
  wait_from_ = core.Now();
  wait_until_ = until;
  lock.unlock();
  handoff_.Offer(core.Display());
  lock.lock();
  for (;;) {
    if (stopping_) throw ProgramExit{kWindowClosedExitCode};
    const double now = HostSeconds(HostClock::now());
    DeliverInput(core);
    if (!commands_.empty()) {
      TakeCommands(core, until, now);
      lock.unlock();
      viewer_line_changed_();
      lock.lock();
      if (replay_to_) return;  // a seek forward, past this wait
      continue;                // a stop may have come meanwhile
    }
    const double due = clock_.WhenDue(until);
    if (now >= due) {
      if (now - due > kMostBehindSeconds) clock_.Anchor(now - kMostBehindSeconds, until);
      return;
    }
    if (clock_.Paused()) {
      woken_.wait(lock);
    } else {
      woken_.wait_until(lock, HostTimePoint(due));
    }
  }
}

void HostPlayer::DeliverInput(HostMachine& core) {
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

void HostPlayer::TakeCommands(HostMachine& core, TimeUnits until, double now) {
  // The commands go by a timeline that is worked out first when stale, with
  // the show shown again where it is now.
  if (TimelineStale()) throw Replay{CurrentInstant(now)};
  while (!commands_.empty()) {
    const ViewerCommand command = commands_.front();
    commands_.pop_front();
    const TimeUnits current = CurrentInstant(now);
    clock_.Anchor(now, current);
    line_shown_since_ = now;
    switch (command.kind) {
      case ViewerCommand::kPlayPause:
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

void HostPlayer::EchoConsole(int64_t index, std::string_view cp437) {
  if (index < console_writes_echoed_) return;
  console_copy_.Write(cp437);
  console_writes_echoed_ = index + 1;
}

void HostPlayer::ShowWarning(std::string_view line) {
  if (!warned_.emplace(line).second) return;
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
}

void HostPlayer::BreakTaken(TimeUnits instant) {
  std::lock_guard lock(mutex_);
  log_.AddBreak(instant);
}

void HostPlayer::KeyEvent(uint8_t scan_code) {
  std::lock_guard lock(mutex_);
  pending_keys_.push_back({CurrentInstant(HostSeconds(HostClock::now())), scan_code});
}

void HostPlayer::Command(const ViewerCommand& command) {
  {
    std::lock_guard lock(mutex_);
    commands_.push_back(command);
  }
  woken_.notify_all();
}

void HostPlayer::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  woken_.notify_all();
}

std::string HostPlayer::ViewerLine(HostClock::time_point now) {
  std::lock_guard lock(mutex_);
  const double seconds = HostSeconds(now);
  if (line_shown_since_ < 0 || !timeline_) return "";
  if (!clock_.Paused() && seconds - line_shown_since_ > kLineShownSeconds) return "";
  const TimeUnits instant = replay_to_ ? *replay_to_ : CurrentInstant(seconds);
  return ::ViewerLine(clock_.Paused(), instant, *timeline_, clock_.SpeedStep());
}

std::optional<HostClock::time_point> HostPlayer::ViewerLineChangesAt(HostClock::time_point now) {
  std::lock_guard lock(mutex_);
  const double seconds = HostSeconds(now);
  if (line_shown_since_ < 0 || clock_.Paused()) return std::nullopt;
  const double hidden_at = line_shown_since_ + kLineShownSeconds;
  if (seconds > hidden_at) return std::nullopt;
  return HostTimePoint(std::min(seconds + kLineRedrawSeconds, hidden_at));
}
