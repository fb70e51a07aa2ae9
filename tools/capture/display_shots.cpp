/*
 * Carries each shot from request to PNG: PrepareShotFiles pairs it with a temporary file, and
 * WriteShots later encodes the display found in `taken`. A null `taken` marks a shot that was not
 * reached and becomes an error message there. EndFrame separately finds the last graphics display
 * by judging each mode change at the next one.
 */
#include "tools/capture/display_shots.h"

#include <cerrno>
#include <cstring>

#include "platform/options/command_line.h"
#include "platform/pc/display_render.h"
#include "tools/capture/png_writer.h"

std::string PrepareShotFiles(const std::vector<ShotRequest>& requests, OutputFiles& outputs,
                             std::vector<Shot>* shots) {
  for (const ShotRequest& request : requests) {
    std::string temporary;
    if (std::string problem = outputs.Prepare(request.file, "shot", &temporary); !problem.empty())
      return problem;
    shots->push_back(Shot{request, temporary, nullptr});
  }
  return "";
}

void EndFrame::BeforeModeChange(const DisplayState& display) {
  // A candidate counts only if the mode it was left for proves not to be graphics. With modes
  // graphics, graphics, text, the first frame is dropped at the second change and the second is
  // confirmed at the end of the run.
  if (candidate_ && display.mode != kModeGraphics) confirmed_ = std::move(candidate_);
  candidate_.reset();
  if (display.mode == kModeGraphics) candidate_ = std::make_unique<DisplayState>(display);
}

void EndFrame::AtEndOfRun(const DisplayState& display) {
  if (candidate_ && display.mode != kModeGraphics) confirmed_ = std::move(candidate_);
  candidate_.reset();
}

std::string EndText(TimeUnits end) {
  const TimeUnits milliseconds = end / kUnitsPerMillisecond;
  char text[32];
  // 5007 milliseconds gives "5.007"; the padding keeps the 7 from reading as tenths.
  std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(milliseconds / 1000),
                static_cast<long long>(milliseconds % 1000));
  return text;
}

std::string WriteShots(const std::vector<Shot>& shots, TimeUnits end) {
  const std::string ended = "the show ended at " + EndText(end) + " s";
  for (const Shot& shot : shots) {
    const ShotRequest& request = shot.request;
    if (!shot.taken) {
      if (request.at.at_end)
        return ended + ", before the show's graphics were over, so there is no " +
               Quoted(request.file);
      return ended + ", before the shot at " + Quoted(request.text) + " for " +
             Quoted(request.file);
    }
    const std::string cannot = "the shot file " + Quoted(request.file) + " could not be written: ";
    std::FILE* file = std::fopen(shot.temporary.c_str(), "wb");
    if (!file) return cannot + std::strerror(errno);
    std::string problem = shot.taken->mode == kModeGraphics
                              ? WriteIndexedPng(file, *shot.taken)
                              : WriteRgbPng(file, RenderDisplay(*shot.taken));
    // Buffered bytes may be written only in fclose, so its failure counts too, unless an earlier
    // problem is known. Clearing errno keeps a stale error out of the message.
    errno = 0;
    if (std::fclose(file) != 0 && problem.empty())
      problem = std::strerror(errno != 0 ? errno : EIO);
    if (!problem.empty()) return cannot + problem;
  }
  return "";
}
