// The show as a timeline in the window. The player runs the show on the
// show's thread, each run on a fresh core (HostMachine), paced by the host's
// clock through the TimelinePlayer, which the viewer can pause, seek and
// speed up.
//
// Two threads meet here, under one lock: the show's thread, which waits in
// Pace, and the window's thread, which hands in keys and commands and asks
// for the viewer's line. Whatever the window's thread changes is read by the
// show's thread under that lock, after the notification that wakes it, so no
// command is lost while it sleeps.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/host/clock.h"
#include "platform/host/display_handoff.h"
#include "platform/pc/console_copy.h"
#include "platform/player/timeline_player.h"
#include "platform/player/viewer_line_render.h"

class HostMachine;

// The exit code of a run ended by closing the window, the code of a break.
inline constexpr int kWindowClosedExitCode = 255;

class HostPlayer {
 public:
  using Settings = TimelinePlayer::Settings;
  // `viewer_line_changed` wakes the window to draw the viewer's line anew; it
  // is called on the show's thread, outside the lock, after commands.
  HostPlayer(DisplayHandoff& handoff, void (*viewer_line_changed)(), const Settings& settings);

  // --- On the show's thread -------------------------------------------------
  // Plays `program` until a run of it ends, and returns that run's exit code.
  int Play(void (*program)());
  // Called by the run's core as each of the show's waits begins; returns when
  // the wait is due to end on the viewer's clock. It may end the run: the
  // program, for a stop (ProgramExit), or this run, for a seek back.
  void Pace(HostMachine& core, TimeUnits until);
  // Console text as the run's core writes it, the `index`th write of its run:
  // the terminal is given each write once, however often the show is
  // replayed past it.
  void EchoConsole(int64_t index, std::string_view cp437);
  // A warning line, shown once in the whole play.
  void ShowWarning(std::string_view line);
  // A line of the error that ends the program, on standard error.
  void ShowError(std::string_view line);
  // The show took a break from the window or the terminal at `instant`.
  void BreakTaken(TimeUnits instant);

  // --- On the window's thread -----------------------------------------------
  // A key event for the show's scan-code port.
  void KeyEvent(uint8_t scan_code);
  // A viewer's key.
  void Command(const ViewerCommand& command);
  // Ends the show: its wait in progress, or its next one, ends the program
  // with kWindowClosedExitCode.
  void Stop();
  // Writes UTF-8 text where the console's copy goes, after the show's thread
  // has stopped.
  void WriteToTerminal(std::string_view utf8) { console_copy_.WriteUtf8(utf8); }
  // The error lines shown, once the show's thread has ended.
  const std::vector<std::string>& ErrorLines() const { return error_lines_; }
  // The viewer's one-line display at `now` (code page 437, "" while it is
  // hidden) and its place, and when it next changes by itself (nothing when
  // it stays).
  ViewerLineView ViewerLine(HostClock::time_point now);
  std::optional<HostClock::time_point> ViewerLineChangesAt(HostClock::time_point now);

 private:
  DisplayHandoff& handoff_;
  void (*viewer_line_changed_)();

  std::mutex mutex_;
  std::condition_variable woken_;
  TimelinePlayer timeline_;  // under mutex_
  bool stopping_ = false;

  // The show's thread's own.
  ConsoleCopy console_copy_;
  int64_t console_writes_echoed_ = 0;
  std::set<std::string, std::less<>> warned_;
  std::vector<std::string> error_lines_;
};
