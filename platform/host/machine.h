// The host machine: the stepped core, paced by the host's clock.
//
// Runs on: a desktop, the show on a thread of its own beside the window's
//          (SDL2), one core for each run that the HostPlayer plays.
// Clock:   the show's own, as on the virtual machine; the player holds each
//          wait until the viewer's clock (the host's monotonic clock, paused
//          or sped up by the viewer) reaches its end. There is no timer
//          thread: ticks are delivered at the waits, at their instants.
// Input:   the window's keys; Ctrl+C or Ctrl+Break in the window and SIGINT
//          in the terminal make a break pending.
// Output:  the window (the display handed to it at every wait), the console's
//          copy on standard output, errors and warnings on standard error.
#pragma once

#include <cstdint>

#include "platform/host/player.h"
#include "platform/pc/stepped_machine.h"

class HostMachine final : public SteppedMachine {
 public:
  // Its warnings start with the program's name, as the program's other
  // messages do.
  explicit HostMachine(HostPlayer& player);

  // What the display shows now: while the show waits, what it left there.
  const DisplayState& Display() const { return video_.State(); }

  // A break made in the window or the terminal is taken when the show asks
  // for one, and goes into the run's key log at that instant.
  bool TakePendingBreak() override;
  void ConsoleOutput(std::string_view cp437) override;
  void ErrorOutput(std::string_view line) override;

 private:
  void WaitBegins(TimeUnits until) override { player_.Pace(*this, until); }
  void ShowWarning(std::string_view line) override { player_.ShowWarning(line); }

  HostPlayer& player_;
  int64_t console_writes_ = 0;
  // The show's answer to a break: "^C", then the line end.
  static constexpr int kBreakAnswerWrites = 2;
  int writes_kept_off_the_terminal_ = 0;
};
