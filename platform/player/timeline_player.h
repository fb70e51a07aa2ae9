// The show played as a timeline, written once for the window and the page:
// the run loop, the paced wait, the viewer's commands and keys, and what the
// viewer's console and line are given. A machine adds only its pacing clock,
// its sleep and wake-up and its presenting (player_machine.h).
//
// Runs. Each run plays the show from its start on a fresh core (PlayerCore)
// with the play's seed and its key log, so every run is the same show up to
// the first key that differs. At each wait of a paced run the player
// delivers the keys that came, takes the viewer's commands, offers the
// display to the presenter (display_handoff.h) and sleeps until the viewer's
// clock says the wait is over. A seek forward plays the run on, unpaced, up
// to the wait that holds its target; a seek back forgets the keys after its
// target and ends the run, and the next run replays the show unpaced to the
// target. A run is ended in one place (EndRun, an exception that unwinds the
// show) and caught in one place (Play).
//
// Commands collapse as a video player's do: the commands waiting when the
// player looks are taken together, their seeks one after another from where
// the last one left off, so that they make one net target (Left five times is
// 25 s back); a run played unpaced to a target looks at its waits for newer
// commands and goes on to the newest target, or replays to it when it lies
// behind. A held key never builds a queue.
//
// The timeline (the scenes and the length) is that of the key log as it is.
// Once a viewer has used it (or it was given), it is worked out before a
// run starts whenever the log has changed since (by a dry run, unless the
// log's timeline is known), and a command that comes while it does not fit
// the log ends the run to work it out first: a command always goes by the
// timeline of the show it acts on, and the seek after it replays once,
// straight to its target. A seek back that lands where it lands by any
// timeline is taken at once.
//
// What the viewer sees: the instant on the line (or the bar) is that of the
// display presented, and after a seek the viewer's clock stands at the
// target until its display has been presented, so the line's time and its
// picture change together.
//
// Threads: the show's side (Play and the run's waits) and the viewer's side
// (every public call after Play) meet under the player's lock. Whatever the
// viewer's side changes, it changes under the lock and then wakes the show's
// side (PlayerMachine::Wake), which reads it under the lock before it
// sleeps again; the machine's Sleep lets go of the lock while it sleeps. So
// no command is lost while the show sleeps.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/stepped_machine.h"
#include "platform/player/console_echo.h"
#include "platform/player/display_handoff.h"
#include "platform/player/key_log.h"
#include "platform/player/player_machine.h"
#include "platform/player/show_timeline.h"
#include "platform/player/viewer_clock.h"
#include "platform/player/viewer_commands.h"
#include "platform/player/viewer_line_render.h"

class PlayerCore;

// What differs in how the window and the page play the show.
struct PlayingStyle {
  // A show that fell further behind its clock than this (a machine that was
  // suspended, a page the browser gave no turn) goes on from there; less
  // behind, it makes up for it at once, unpaced.
  double most_behind_seconds;
  // At the show's end the player stays, and a seek back plays it again.
  bool stays_after_the_end;
  // The timeline is always on view (the page's bar): when the run's scenes
  // part from it (an Esc in the wireframe) it is worked out again at once.
  bool timeline_always_on_view;
};
inline constexpr PlayingStyle kWindowStyle{1.0, false, false};
inline constexpr PlayingStyle kPageStyle{0.1, true, true};

// A wait of the show, on its clock: its display is what the show left there
// from `from` to `until`.
struct ShowWait {
  TimeUnits from = 0;
  TimeUnits until = 0;
};

// What the viewer's line or bar shows.
struct PlayerView {
  bool paused = false;  // by the viewer
  bool ended = false;   // at the show's end, where the page's player stays
  int speed_step = 0;
  // The waits whose display is presented, and the show's instant on view:
  // where the viewer's clock is, within them.
  ShowWait shown;
  TimeUnits instant = 0;
  // The pacing clock's time when the viewer last changed something, or last
  // saw a seek's picture come; below 0 before the first command.
  double changed_at = -1;
  // The viewer's line (code page 437), "" while no timeline is known, and
  // where the window draws it over that display.
  std::string line;
  ViewerLinePlace line_place = ViewerLinePlace::kBottom;
  // The decimals of the seconds in the times the viewer is shown: more while
  // stepping, so that each step shows another time.
  int decimals = kLineDecimals;
};

class TimelinePlayer {
 public:
  struct Settings {
    uint32_t seed;  // the time of day the random generator is seeded with
    // The show's timeline with no key pressed, when already worked out; the
    // player then keeps it in step with the key log from the start.
    std::optional<ShowTimeline> timeline;
    TimeUnits start = 0;                    // where the first run is first shown
    bool start_at_closing_picture = false;  // "end", which takes the timeline
    PlayingStyle style = kWindowStyle;
    // Starts every warning line ("demo: ..."); none when empty.
    std::string program_name;
  };

  TimelinePlayer(PlayerMachine& machine, DisplayHandoff& handoff, Settings settings);
  TimelinePlayer(const TimelinePlayer&) = delete;
  TimelinePlayer& operator=(const TimelinePlayer&) = delete;

  // --- The show's side ---------------------------------------------------------
  // Plays `program`, run after run as the viewer seeks, and returns the exit
  // code of the run that ended the program, or the code of a Stop. With a
  // style that stays after the end, it returns only for a Stop.
  int Play(void (*program)());

  // --- The viewer's side: any thread, while Play runs ---------------------------
  // A key event for the show's scan-code port. It reaches the show at the
  // instant the viewer is at, or where the seek under way lands.
  void KeyEvent(uint8_t scan_code);
  // A viewer's command, taken with the others that are waiting.
  void Command(const ViewerCommand& command);
  // Holds the viewer's clock while the viewer cannot see the show (a page
  // hidden behind another), or lets it go on; the viewer's pause is its own.
  void Hide(bool hidden);
  // Ends the program with `exit_code`: the run's wait in progress, or its
  // next one, ends it.
  void Stop(int exit_code);
  // The presenter shows the handoff's copy `serial` now.
  void Presented(uint64_t serial);
  // What the viewer's line shows with the copy `serial` on view, or with the
  // copy presented last.
  PlayerView View(uint64_t serial);
  PlayerView View();

 private:
  friend class PlayerCore;
  // Thrown out of a run's wait by EndRun, caught by Play.
  struct RunEnds {};
  struct PendingKey {
    // The show's instant when the key came; none when it came during a seek.
    std::optional<TimeUnits> due;
    uint8_t scan_code;
  };
  struct Offered {
    uint64_t serial;  // the handoff's
    ShowWait wait;    // the waits (one, or several in a row) it shows
  };

  // --- Called by the run's core, on the show's side -----------------------------
  // As each wait [core.Now(), until] begins; returns when it is due to end.
  void Pace(PlayerCore& core, TimeUnits until);
  void ConsoleWritten(int64_t index, TimeUnits instant, std::string_view cp437);
  void ErrorWritten(std::string_view line, std::string_view missing_picture);
  void Warned(std::string_view line);
  // True once for a break the viewer made, which is then logged at
  // `instant`; a break waits while the run is played unpaced.
  bool TakeViewersBreak(TimeUnits instant);

  // --- The show's side, with the lock held -------------------------------------
  [[noreturn]] static void EndRun();
  // A paced wait: the display offered, the commands taken, the sleep.
  void PacedWait(PlayerCore& core, TimeUnits until, std::unique_lock<std::mutex>& lock);
  // The commands waiting, taken within the wait [core.Now(), until] at `now`.
  // It may end the run; it leaves seek_target_ set for a seek past the wait.
  void TakeCommandsInWait(PlayerCore& core, TimeUnits until, double now,
                          std::unique_lock<std::mutex>& lock);
  // Takes every command waiting, in order, the seeks from `from` by
  // `timeline`; returns where the seeks went, if any did.
  std::optional<TimeUnits> TakeCommands(TimeUnits from, double now, const ShowTimeline& timeline);
  // Where the commands waiting go from `from` when that is the same by any
  // timeline of a show that lasts at least until `known`: only seeks that go
  // by the show's clock, none past `known`.
  std::optional<TimeUnits> TargetByAnyTimeline(TimeUnits from, TimeUnits known) const;
  // After the show's end, where the page's player stays: returns when a
  // seek back has set the next run's target, or for a Stop.
  void WaitAtTheEnd(PlayerCore& core, int exit_code, std::unique_lock<std::mutex>& lock);
  // The timeline of the key log as it is, from those known or by a dry run
  // of `program`.
  void WorkOutTimeline(void (*program)(), std::unique_lock<std::mutex>& lock);
  void AdoptTimeline(ShowTimeline timeline, std::unique_lock<std::mutex>& lock);
  bool TimelineFresh() const { return timeline_ && timeline_log_ == log_; }
  void DeliverInput(PlayerCore& core, double now);
  // A seek to `instant`: the key log, and the port's hold, forget what came after it.
  void ForgetInputAfter(TimeUnits instant);
  // The viewer's clock stands still while any of its reasons holds.
  void UpdateClock(double now);
  // The show's instant now: the viewer's clock, within the wait in progress.
  TimeUnits CurrentInstant(double now) const;
  void RecordOffer(uint64_t serial, ShowWait wait);
  ShowWait WaitsShownBy(uint64_t serial) const;
  PlayerView ViewWith(uint64_t serial) const;
  // Keeps the play state on view before commands that may seek change it.
  void NoteLineBeforeSeek();
  // Tells the machine that what the viewer sees has changed.
  void TellViewChanged(std::unique_lock<std::mutex>& lock);
  // A run is played unpaced up to the wait that holds the target. Where the
  // player stays after the end, a target at the show's end is the end
  // itself: the run plays through its last wait, whose display would
  // otherwise come for a moment before the end's.
  bool Unpaced(TimeUnits until) const {
    return seek_target_ && (until < *seek_target_ || TargetIsTheEnd());
  }
  bool TargetIsTheEnd() const {
    return style_.stays_after_the_end && TimelineFresh() && *seek_target_ >= timeline_->length;
  }

  PlayerMachine& machine_;
  DisplayHandoff& handoff_;
  const uint32_t seed_;
  const PlayingStyle style_;
  const std::string program_name_;

  std::mutex mutex_;
  // Set by the viewer's side, under the lock, when a command or a stop
  // comes: a hint that a run played unpaced reads without the lock.
  std::atomic<bool> viewer_side_changed_{false};
  // --- Under mutex_ (those written only on the show's side are also read
  // there without it) ---
  ViewerClock clock_;
  KeyLog log_;
  KnownTimelines known_timelines_;
  std::optional<ShowTimeline> timeline_;  // the timeline the commands go by
  KeyLog timeline_log_;                   // the key log it was worked out with
  bool timeline_in_use_ = false;          // given, or asked for by a viewer's command
  bool start_at_closing_picture_ = false;
  std::vector<PendingKey> pending_keys_;
  std::vector<ViewerCommand> commands_;
  // Where the show is to be seen next: the run plays unpaced up to the wait
  // that holds it (a seek's target, or where the next run is to start).
  std::optional<TimeUnits> seek_target_;
  // Why the viewer's clock stands still, one flag a reason (a seek under way
  // is seek_target_ itself).
  bool viewer_paused_ = false;
  bool stepping_ = false;  // since a step, until the show plays again
  // The play state the viewer's line shows over a picture from before a
  // seek's target: the one from before the commands that sought, so that
  // the line's pause sign and hundredths change with the picture, as its
  // time does.
  struct LineState {
    bool paused = false;
    bool stepping = false;
  };
  LineState line_before_seek_;
  bool hidden_ = false;
  bool awaiting_present_ = false;  // a seek's target until its display is presented
  uint64_t landed_serial_ = 0;     // the copy that shows the target
  uint64_t presented_serial_ = 0;
  std::deque<Offered> offered_;  // the last few copies offered
  ShowWait wait_;                // the wait in progress
  // The instant of the last key given while the viewer's clock stood, and
  // the end of its wait, which no other key event reaches.
  std::optional<ShowWait> port_held_;
  bool ended_ = false;
  std::optional<int> stop_code_;
  double changed_at_ = -1;

  // --- The show's side's own ---
  ConsoleEcho console_echo_;
  // Writes of the show's answer to a break that the viewer's copy of the
  // console shows already.
  int answer_writes_kept_off_ = 0;
  std::set<std::string, std::less<>> warned_;
};
