// The browser machine: the stepped core, paced by the page's clock.
//
// Runs on: a web page, in the browser's one thread (Emscripten, Asyncify).
// Clock:   the show's own, as on the virtual machine, but each wait ends only
//          once the page's clock (performance.now()) has reached it: every
//          wait gives the thread back to the browser until then, so the page
//          stays responsive, presents meanwhile and burns no processor.
// Input:   the page's key events, and Ctrl+C or Ctrl+Break as the break.
// Lacks:   a terminal (console lines go to the browser's console), signals,
//          files other than the pictures packed into the page's data.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc/stepped_machine.h"

class WebMachine final : public SteppedMachine {
 public:
  WebMachine();

  // --- Called from the page's event handlers, while the show waits ---------
  // A key event on the page: a PC scan code, press or release.
  void KeyEvent(uint8_t scan_code) { ScheduleKey(Now(), scan_code); }
  // Ctrl+Break or Ctrl+C on the page.
  void MakeBreakPending() { ScheduleBreak(Now()); }

  // What the display shows now: while the show waits, what it left there.
  const DisplayState& Display() const { return video_.State(); }
  // Hands the browser's console what is left of an unfinished console line.
  void FlushConsoleLine();

  void ConsoleOutput(std::string_view cp437) override;
  void ErrorOutput(std::string_view line) override;

 private:
  // Returns once the page's clock has reached `until` on the show's clock,
  // giving the thread to the browser meanwhile.
  void WaitBegins(TimeUnits until) override;

  // The page time (ms) of the show's clock's 0. Each wait ends only when the
  // page's clock has caught up with it, so the page plays the virtual
  // machine's show at the page's pace.
  double anchor_ = 0;
  std::string console_line_;  // UTF-8, up to the next line end
};
