/*
 * Forwards the stepped core's hooks to the player, adding the current instant and a write index
 * that starts at 0 with each core, so a replay numbers its writes the same way.
 */
#include "platform/player/player_core.h"

#include "platform/player/timeline_player.h"

PlayerCore::PlayerCore(TimelinePlayer& player) : player_(player) {
  SetProgramName(player.program_name_);
}

bool PlayerCore::TakePendingBreak() {
  const bool logged = SteppedMachine::TakePendingBreak();
  // Asked even after a logged break, so that two at one instant merge into one.
  const bool made_now = player_.TakeViewersBreak(Now());
  return logged || made_now;
}

void PlayerCore::ConsoleOutput(std::string_view cp437) {
  video_.WriteText(cp437);
  player_.ConsoleWritten(console_writes_++, Now(), cp437);
}

void PlayerCore::ErrorOutput(std::string_view line) {
  player_.ErrorWritten(line, MissingPictureLine());
}

void PlayerCore::WaitBegins(TimeUnits until) {
  player_.Pace(*this, until);
}

void PlayerCore::ShowWarning(std::string_view line) {
  player_.Warned(line);
}
