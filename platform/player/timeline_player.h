// What the window's player and the page's player share: the show played as a
// timeline, one run at a time on a fresh core, paced through a ViewerClock.
// A seek back ends the run (Replay) and replays the show from its start,
// unpaced, with the key log up to the target, then paces it from there; a
// seek forward plays on unpaced. The run's seed is chosen once, so every
// replay is the same show. The viewer's commands go by the show's timeline,
// worked out again (a dry run) when the key log has changed since.
//
// It knows no threads and no clock of its own: the caller passes the pacing
// clock's `now` (seconds, of any origin) and keeps whatever lock it needs.
// A wait of a run goes: Paced, then until WaitOver, DeliverInput and the
// commands (TakeCommands) as they come; SeekingForward ends it at once.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/pc/stepped_machine.h"
#include "platform/player/key_log.h"
#include "platform/player/show_timeline.h"
#include "platform/player/viewer_clock.h"
#include "platform/player/viewer_commands.h"

class TimelinePlayer {
 public:
  struct Settings {
    uint32_t seed;                          // the time of day the random generator is seeded with
    std::optional<TimeUnits> start;         // where the first run is first shown; 0 when not set
    bool start_at_closing_picture = false;  // "end": where the show's closing picture begins
  };
  // Thrown out of a run's wait to end the run; the next run replays the show
  // from its start and is shown from `target` on.
  struct Replay {
    TimeUnits target;
  };

  explicit TimelinePlayer(const Settings& settings);
  uint32_t Seed() const { return seed_; }

  // --- Between runs -----------------------------------------------------------
  // True when the timeline is to be worked out before the next run: a command
  // (or a start at the closing picture) needs it and the key log has changed
  // since it was last worked out (or it never was).
  bool TimelineWanted() const;
  bool TimelineStale() const;
  const KeyLog& Log() const { return log_; }
  // The timeline worked out from the log at `log_version`.
  void TimelineWorkedOut(ShowTimeline timeline, uint64_t log_version);
  // Readies a fresh `core` for a run from the show's start, paced from `now`.
  void StartRun(SteppedMachine& core, double now);
  // The run ended with `replay`: the next one is shown from its target.
  void Replaying(const Replay& replay) { replay_to_ = replay.target; }

  // --- At each wait of a run --------------------------------------------------
  // As the wait [core.Now(), until] begins: false while the run is played
  // unpaced up to a target past it (the wait then ends at once); otherwise the
  // wait is paced, from the target when it holds one.
  bool Paced(const SteppedMachine& core, TimeUnits until, double now);
  // Gives the core the keys that came while it waited, at their instants
  // (never before the core's clock), and logs them.
  void DeliverInput(SteppedMachine& core);
  bool HasCommands() const { return !commands_.empty(); }
  // Carries out the commands that came; throws Replay for a seek back (or to
  // work out a stale timeline first), and for a seek forward past `until`
  // leaves SeekingForward true, after which the wait ends at once.
  void TakeCommands(const SteppedMachine& core, TimeUnits until, double now);
  bool SeekingForward() const { return replay_to_.has_value(); }
  // True when the wait that ends at `until` is due to end at `now`. A show
  // that fell further behind than `most_behind` seconds goes on from there.
  bool WaitOver(TimeUnits until, double now, double most_behind);
  // When the wait that ends at `until` is due to end (infinity while paused).
  double WhenDue(TimeUnits until) const { return clock_.WhenDue(until); }

  // --- From the viewer's side -------------------------------------------------
  // A key event for the show's scan-code port, at `now`.
  void KeyEvent(uint8_t scan_code, double now);
  // A command; a seek to an instant replaces one still waiting just before
  // it (a drag along the page's timeline): the newest target wins.
  void Command(const ViewerCommand& command);
  // The show took a break at `instant`.
  void BreakTaken(TimeUnits instant) { log_.AddBreak(instant); }
  // Holds the clock still (a page hidden behind another) or lets it go on as
  // it was; a pause of the viewer's own is left as it is.
  void Hold(bool held, double now);

  // The show's instant now: what the viewer's clock says is due, held within
  // the wait in progress.
  TimeUnits CurrentInstant(double now) const;
  // The instant on view now, or the target that is being replayed to.
  TimeUnits ShownInstant(double now) const;
  // The wait in progress, [from, until] on the show's clock.
  TimeUnits WaitFrom() const { return wait_from_; }
  TimeUnits WaitUntil() const { return wait_until_; }
  // The timeline the commands go by, if worked out.
  const std::optional<ShowTimeline>& Timeline() const { return timeline_; }
  const ViewerClock& Clock() const { return clock_; }
  // The pacing clock's time of the last command taken; <0 before the first.
  double LastCommandAt() const { return last_command_at_; }

 private:
  struct PendingKey {
    TimeUnits due;  // the show's instant when the key came
    uint8_t scan_code;
  };

  const uint32_t seed_;
  ViewerClock clock_;
  KeyLog log_;
  std::optional<ShowTimeline> timeline_;
  uint64_t timeline_log_version_ = 0;  // the log's version the timeline was worked out from
  std::vector<PendingKey> pending_keys_;
  std::deque<ViewerCommand> commands_;
  // Set while a run is played unpaced up to this instant.
  std::optional<TimeUnits> replay_to_;
  bool start_at_closing_picture_ = false;
  bool held_ = false;                         // the clock is paused by Hold, not by the viewer
  TimeUnits wait_from_ = 0, wait_until_ = 0;  // the wait in progress, on the show's clock
  double last_command_at_ = -1;
};
