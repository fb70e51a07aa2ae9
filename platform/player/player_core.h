// The core one run of the timeline player plays the show on: the stepped
// core, whose every wait goes to the player's paced wait, whose console text
// and warnings go to the player's echo, and whose breaks are the run's
// logged ones merged with the viewer's own.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/pc/stepped_machine.h"

class TimelinePlayer;

class PlayerCore final : public SteppedMachine {
 public:
  explicit PlayerCore(TimelinePlayer& player);

  // What the display shows now: while the show waits, what it left there.
  const DisplayState& Display() const { return video_.State(); }

  // A break logged for this instant, or one the viewer made, which then goes
  // into the run's key log at this instant: either is the show's one break.
  bool TakePendingBreak() override;
  void ConsoleOutput(std::string_view cp437) override;
  void ErrorOutput(std::string_view line) override;

 private:
  void WaitBegins(TimeUnits until) override;
  void ShowWarning(std::string_view line) override;

  TimelinePlayer& player_;
  int64_t console_writes_ = 0;
};
