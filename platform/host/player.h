// The show as a timeline in the window: the timeline player
// (platform/player/timeline_player.h) with the host's side of it.
//
// Runs on: the show's own thread (Play), beside the window's thread, which
//          hands in keys and commands and asks for the viewer's line.
// Pacing:  the host's monotonic clock; a wait sleeps on a condition variable
//          under the player's lock, and each change from the window's
//          thread notifies it after making the change under that lock, so
//          the show's thread reads it before it sleeps again.
// Shows:   the display through the handoff to the window's present loop; the
//          viewer's line over the picture (2 s after the last change while
//          playing, for as long as it is paused); the console's copy on
//          standard output, errors and warnings on standard error.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/clock.h"
#include "platform/pc/console_copy.h"
#include "platform/player/display_handoff.h"
#include "platform/player/timeline_player.h"
#include "platform/player/viewer_line_render.h"

// The exit code of a run ended by closing the window, the code of a break.
inline constexpr int kWindowClosedExitCode = 255;

class HostPlayer final : private PlayerMachine {
 public:
  // The seed, the timeline if already worked out, and where to start; the
  // window's style and the program's name are the host's own.
  struct Settings {
    uint32_t seed = 0;
    std::optional<ShowTimeline> timeline = {};
    TimeUnits start = 0;
    bool start_at_closing_picture = false;
  };
  // `viewer_line_changed` wakes the window to draw the viewer's line anew; it
  // is called on the show's thread, outside the lock.
  HostPlayer(DisplayHandoff& handoff, void (*viewer_line_changed)(), Settings settings);

  // --- On the show's thread -------------------------------------------------
  // Plays `program` until a run of it ends the program, and returns its code.
  int Play(void (*program)()) { return player_.Play(program); }

  // --- On the window's thread -----------------------------------------------
  void KeyEvent(uint8_t scan_code) { player_.KeyEvent(scan_code); }
  void Command(const ViewerCommand& command) { player_.Command(command); }
  // Ends the show: its wait in progress, or its next one, ends the program
  // with kWindowClosedExitCode.
  void Stop() { player_.Stop(kWindowClosedExitCode); }
  // The window presents the handoff's copy `serial` now.
  void Presented(uint64_t serial) { player_.Presented(serial); }
  // Writes UTF-8 text where the console's copy goes, after the show's thread
  // has stopped.
  void WriteToTerminal(std::string_view utf8) { console_copy_.WriteUtf8(utf8); }
  // The error lines shown, once the show's thread has ended.
  const std::vector<std::string>& ErrorLines() const { return error_lines_; }
  // The viewer's line at `now` over the copy `serial` (code page 437, "" while
  // it is hidden) and its place, and when it next changes by itself (nothing
  // when it stays).
  ViewerLineView ViewerLine(HostClock::time_point now, uint64_t serial);
  std::optional<HostClock::time_point> ViewerLineChangesAt(HostClock::time_point now,
                                                           uint64_t serial);

 private:
  // --- PlayerMachine --------------------------------------------------------
  double Now() override { return HostSeconds(HostClock::now()); }
  void Sleep(std::unique_lock<std::mutex>& lock, double deadline) override;
  void Wake() override { woken_.notify_all(); }
  void ViewChanged() override { viewer_line_changed_(); }
  void EchoConsole(std::string_view cp437) override { console_copy_.Write(cp437); }
  void ErrorLine(std::string_view line, std::string_view missing_picture) override;
  void WarningLine(std::string_view line) override;
  bool TakeBreak() override;
  bool BreakAnswerShown() override;
  // On standard error, and kept for ErrorLines.
  void ShowErrorLine(std::string line);

  void (*viewer_line_changed_)();
  std::condition_variable woken_;
  ConsoleCopy console_copy_;
  std::vector<std::string> error_lines_;
  TimelinePlayer player_;
};
