// The shots: the display kept at the instants asked for, and written as PNG
// files once the show is over.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/display_state.h"
#include "tools/capture/capture_options.h"

struct Shot {
  ShotRequest request;
  std::FILE* file = nullptr;            // opened before the show, so it is known to be writable
  std::unique_ptr<DisplayState> taken;  // the display at the shot's instant, once reached
};

// Opens every shot's file for writing. Returns "" or the first file that
// cannot be written (the files already opened are closed and removed).
std::string OpenShotFiles(const std::vector<ShotRequest>& requests, std::vector<Shot>* shots);

// Closes and removes every shot's file, for a capture that does not start.
void DiscardShotFiles(std::vector<Shot>& shots);

// Keeps the last graphics frame before each return to text mode. It is told
// of every mode change, with the display as it was before the change; whether
// a change went to text mode is known from the display at the next change, or
// at the end of the run.
class EndFrame {
 public:
  void BeforeModeChange(const DisplayState& display);
  void AtEndOfRun(const DisplayState& display);
  const DisplayState* Frame() const { return confirmed_.get(); }

 private:
  std::unique_ptr<DisplayState> candidate_;  // graphics, left for a mode not yet known
  std::unique_ptr<DisplayState> confirmed_;
};

// Writes each shot that was taken; a shot not taken (its time is past the end
// of the show, or the show never returned from graphics) is reported and its
// file removed. `end` is the virtual time at which the show ended. Returns
// false when any shot is missing or could not be written.
bool WriteShots(std::vector<Shot>& shots, TimeUnits end);
