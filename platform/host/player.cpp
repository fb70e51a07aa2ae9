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
    : handoff_(handoff), viewer_line_changed_(viewer_line_changed), timeline_(settings) {}

int HostPlayer::Play(void (*program)()) {
  for (;;) {
    std::unique_lock lock(mutex_);
    // The viewer's commands go by the timeline of the show as it now plays:
    // it is worked out again when the key log has changed since.
    if (timeline_.TimelineWanted()) {
      const KeyLog log = timeline_.Log();
      lock.unlock();
      ShowTimeline timeline = WorkOutTimeline(program, timeline_.Seed(), log);
      lock.lock();
      timeline_.TimelineWorkedOut(std::move(timeline), log.Version());
    }
    HostMachine core(*this);
    // A run from the start is paced from now.
    timeline_.StartRun(core, HostSeconds(HostClock::now()));
    lock.unlock();
    try {
      return RunOnMachine(core, program);
    } catch (const TimelinePlayer::Replay& replay) {
      lock.lock();
      timeline_.Replaying(replay);
    }
  }
}

void HostPlayer::Pace(HostMachine& core, TimeUnits until) {
  std::unique_lock lock(mutex_);
  if (stopping_) throw ProgramExit{kWindowClosedExitCode};
  if (!timeline_.Paced(core, until, HostSeconds(HostClock::now()))) return;
  lock.unlock();
  handoff_.Offer(core.Display());
  lock.lock();
  for (;;) {
    if (stopping_) throw ProgramExit{kWindowClosedExitCode};
    const double now = HostSeconds(HostClock::now());
    timeline_.DeliverInput(core);
    if (timeline_.HasCommands()) {
      timeline_.TakeCommands(core, until, now);
      lock.unlock();
      viewer_line_changed_();
      lock.lock();
      if (timeline_.SeekingForward()) return;  // past this wait
      continue;                                // a stop may have come meanwhile
    }
    if (timeline_.WaitOver(until, now, kMostBehindSeconds)) return;
    if (timeline_.Clock().Paused()) {
      woken_.wait(lock);
    } else {
      woken_.wait_until(lock, HostTimePoint(timeline_.WhenDue(until)));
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

void HostPlayer::ShowError(std::string_view line) {
  error_lines_.emplace_back(line);
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
}

void HostPlayer::BreakTaken(TimeUnits instant) {
  std::lock_guard lock(mutex_);
  timeline_.BreakTaken(instant);
}

void HostPlayer::KeyEvent(uint8_t scan_code) {
  std::lock_guard lock(mutex_);
  timeline_.KeyEvent(scan_code, HostSeconds(HostClock::now()));
}

void HostPlayer::Command(const ViewerCommand& command) {
  {
    std::lock_guard lock(mutex_);
    timeline_.Command(command);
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

ViewerLineView HostPlayer::ViewerLine(HostClock::time_point now) {
  std::lock_guard lock(mutex_);
  const double seconds = HostSeconds(now);
  const double shown_since = timeline_.LastCommandAt();
  const ViewerClock& clock = timeline_.Clock();
  if (shown_since < 0 || !timeline_.Timeline()) return {};
  if (!clock.Paused() && seconds - shown_since > kLineShownSeconds) return {};
  const TimeUnits shown = timeline_.ShownInstant(seconds);
  return {::ViewerLine(clock.Paused(), shown, *timeline_.Timeline(), clock.SpeedStep()),
          ViewerLinePlaceAt(shown, *timeline_.Timeline())};
}

std::optional<HostClock::time_point> HostPlayer::ViewerLineChangesAt(HostClock::time_point now) {
  std::lock_guard lock(mutex_);
  const double seconds = HostSeconds(now);
  const double shown_since = timeline_.LastCommandAt();
  if (shown_since < 0 || timeline_.Clock().Paused()) return std::nullopt;
  const double hidden_at = shown_since + kLineShownSeconds;
  if (seconds > hidden_at) return std::nullopt;
  return HostTimePoint(std::min(seconds + kLineRedrawSeconds, hidden_at));
}
