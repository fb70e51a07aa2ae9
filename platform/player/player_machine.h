// What a machine gives the timeline player (timeline_player.h): its pacing
// clock, its sleep and wake-up, and where what the viewer sees and reads
// goes. The window (platform/host/player.h) and the page
// (platform/web/player.h) each implement it, and nothing else of the player.
#pragma once

#include <cstdint>
#include <mutex>
#include <string_view>

#include "platform/pc/machine_timing.h"
#include "platform/player/show_timeline.h"

class PlayerMachine {
 public:
  virtual ~PlayerMachine() = default;

  // --- Pacing ----------------------------------------------------------------
  // The pacing clock (the host's monotonic clock, the page's), in seconds of
  // any origin.
  virtual double Now() = 0;
  // Called on the show's side with `lock` (the player's) held: lets go of it,
  // sleeps until the pacing clock reaches `deadline` (for good when it is
  // infinite) or until Wake, and takes it again. It may return early.
  virtual void Sleep(std::unique_lock<std::mutex>& lock, double deadline) = 0;
  // Ends the Sleep in progress, or the next one at once. Called on the
  // viewer's side after a change made under the lock.
  virtual void Wake() = 0;
  // Called without the lock at the waits of a run played unpaced (a replay,
  // a seek forward): a machine whose viewer's events come only while the
  // show sleeps (the page) gives them a turn now and then, so that a newer
  // command can reach the run under way.
  virtual void LetEventsIn() {}

  // --- What the viewer sees and reads (called without the lock) --------------
  // The player's state that the viewer's line or bar shows has changed (a
  // command taken, a seek's picture landed, the end): it is read anew.
  virtual void ViewChanged() = 0;
  // The timeline the commands go by has been worked out anew (not the one
  // the player was given).
  virtual void TimelineChanged(const ShowTimeline& timeline) { (void)timeline; }
  // The show ended with `exit_code` at `end` on its clock, and the player
  // stays there (the page's way).
  virtual void ShowEnded(int exit_code, TimeUnits end) {
    (void)exit_code;
    (void)end;
  }
  // Console text (code page 437) for the viewer's copy of the console, each
  // write once in the whole play (console_echo.h).
  virtual void EchoConsole(std::string_view cp437) = 0;
  // The fatal-error exit's line, each time a run ends with it, and when the
  // run's last file was a picture that no place holds, the line that names it
  // and the places looked in (else "").
  virtual void ErrorLine(std::string_view line, std::string_view missing_picture) = 0;
  // A warning line, once in the whole play.
  virtual void WarningLine(std::string_view line) = 0;

  // --- Input -----------------------------------------------------------------
  // True once for each break made by the viewer (Ctrl+C in the window or on
  // the page, SIGINT in the terminal) since the last call.
  virtual bool TakeBreak() = 0;
  // True when the viewer's copy of the console shows the answer to the break
  // TakeBreak gave ("^C" and a line end) already, as a terminal echoes one:
  // the show's own answer is then not given to it.
  virtual bool BreakAnswerShown() { return false; }
};
