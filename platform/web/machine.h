// The browser machine: the stepped core, paced by the page's clock.
//
// Runs on: a web page, in the browser's one thread (Emscripten, Asyncify),
//          one core for each run that the WebPlayer plays.
// Clock:   the show's own, as on the virtual machine; the player holds each
//          wait until the viewer's clock (the page's clock, paused or sped up
//          by the viewer) reaches its end, giving the thread back to the
//          browser meanwhile, so the page stays responsive, presents
//          meanwhile and burns no processor.
// Input:   the page's key events, and Ctrl+C or Ctrl+Break as the break.
// Lacks:   a terminal (console lines go to the browser's console), signals,
//          files other than the pictures packed into the page's data.
#pragma once

#include <cstdint>

#include "platform/pc/stepped_machine.h"

class WebPlayer;

class WebMachine final : public SteppedMachine {
 public:
  explicit WebMachine(WebPlayer& player) : player_(player) {}

  // What the display shows now: while the show waits, what it left there.
  const DisplayState& Display() const { return video_.State(); }

  // A break made on the page is taken when the show asks for one, and goes
  // into the run's key log at that instant.
  bool TakePendingBreak() override;
  void ConsoleOutput(std::string_view cp437) override;
  void ErrorOutput(std::string_view line) override;

 private:
  void WaitBegins(TimeUnits until) override;

  WebPlayer& player_;
  int64_t console_writes_ = 0;
};
