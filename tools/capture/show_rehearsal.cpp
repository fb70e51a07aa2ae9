/*
 * Plays the show on a virtual machine of its own, then checks the requested instants against the
 * outcome. Mode changes feed the end frame; for a lossless video, refreshes also pass through the
 * frame source and the stored-frame collector, and only their frame numbers are kept.
 * UnreachedInstant works from those results and plays nothing itself.
 */
#include "tools/capture/show_rehearsal.h"

#include "platform/options/command_line.h"
#include "sequencer/program_frame.h"
#include "tools/capture/display_shots.h"
#include "tools/capture/video_timeline.h"

Rehearsal RehearseShow(const CaptureOptions& options) {
  Rehearsal rehearsal;
  VirtualMachine machine;
  SetUpShow(machine, options.show);
  EndFrame end_frame;
  machine.OnModeChange(
      [&end_frame](const DisplayFrame& frame) { end_frame.BeforeModeChange(frame.state); });
  StoredFrames stored([&rehearsal](const DisplayState&, int64_t index) {
    rehearsal.stored_frames.push_back(index);
  });
  VideoFrameSource source(TimingOf(options), [&stored](int64_t index, const DisplayState& display) {
    stored.Take(index, display);
  });
  // Otherwise the source is never attached, so stored_frames stays empty.
  const bool lossless = !options.video_file.empty() && options.video_lossless;
  if (lossless) {
    source.Attach(machine);
    machine.OnRefresh([&source](const DisplayFrame& frame) { source.OnRefresh(frame); });
  }
  rehearsal.exit_code = machine.Run(RunProgram);
  if (lossless) stored.End();
  end_frame.AtEndOfRun(machine.Display());
  rehearsal.end = machine.Now();
  rehearsal.leaves_graphics = end_frame.Frame() != nullptr;
  return rehearsal;
}

std::string UnreachedInstant(const CaptureOptions& options, const Rehearsal& rehearsal) {
  const std::string ends = "the show ends at " + EndText(rehearsal.end) + " s";
  for (const ShotRequest& shot : options.shots) {
    if (shot.at.at_end && !rehearsal.leaves_graphics)
      return ends + " without a return from graphics to text mode, so there is no end shot for " +
             Quoted(shot.file);
    // An instant equal to the end is reached: if the show ends at 500 units, 500 passes and 501 is
    // refused.
    if (!shot.at.at_end && shot.at.time > rehearsal.end)
      return ends + ", before the shot at " + shot.text + " for " + Quoted(shot.file);
  }
  // A clip limit is reported only once every shot has passed; an unset one is skipped.
  if (options.clip.from && *options.clip.from > rehearsal.end)
    return ends + ", before the clip's beginning (--from " + EndText(*options.clip.from) + " s)";
  if (options.clip.to && *options.clip.to > rehearsal.end)
    return ends + ", before the clip's end (--to " + EndText(*options.clip.to) +
           " s; --to end ends it with the show)";
  return "";
}
