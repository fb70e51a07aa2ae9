// The shots: the display kept at the instants asked for, and written as PNG
// files once the show is over.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/pc/display_state.h"
#include "tools/capture/capture_options.h"
#include "tools/capture/output_files.h"

struct Shot {
  ShotRequest request;
  std::string temporary;                // where the PNG is written until the run succeeds
  std::unique_ptr<DisplayState> taken;  // the display at the shot's instant, once reached
};

// Makes every shot's temporary file among `outputs`. Returns "" or the first
// file that cannot be written.
std::string PrepareShotFiles(const std::vector<ShotRequest>& requests, OutputFiles& outputs,
                             std::vector<Shot>* shots);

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

// The show's end as messages give it, in seconds: whole milliseconds,
// rounded down, so that a shot at that time, pasted back into the command
// line, is still taken ("170.123"). A viewer's display shows instants as
// InstantText does, to the tenth; this is the exact form for the command line.
std::string EndText(TimeUnits end);

// Writes each shot into its temporary file. A shot not taken (its time is past
// the end of the show at `end`, or the show never returned from graphics) or
// not written ends the writing. Returns "" or the problem.
std::string WriteShots(const std::vector<Shot>& shots, TimeUnits end);
