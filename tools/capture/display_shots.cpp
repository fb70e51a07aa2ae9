#include "tools/capture/display_shots.h"

#include <cerrno>
#include <cstring>

#include "platform/display_render.h"
#include "tools/capture/png_writer.h"

namespace {
void CloseAndRemove(Shot& shot) {
  std::fclose(shot.file);
  shot.file = nullptr;
  std::remove(shot.request.file.c_str());
}

void Report(const std::string& message) {
  std::fprintf(stderr, "demo-capture: %s\n", message.c_str());
}
}  // namespace

std::string OpenShotFiles(const std::vector<ShotRequest>& requests, std::vector<Shot>* shots) {
  for (const ShotRequest& request : requests) {
    std::FILE* file = std::fopen(request.file.c_str(), "wb");
    if (!file) {
      const std::string problem =
          "the shot file \"" + request.file + "\" cannot be written: " + std::strerror(errno);
      DiscardShotFiles(*shots);
      return problem;
    }
    shots->push_back(Shot{request, file, nullptr});
  }
  return "";
}

void DiscardShotFiles(std::vector<Shot>& shots) {
  for (Shot& shot : shots)
    CloseAndRemove(shot);
  shots.clear();
}

void EndFrame::BeforeModeChange(const DisplayState& display) {
  if (candidate_ && display.mode != kModeGraphics) confirmed_ = std::move(candidate_);
  candidate_.reset();
  if (display.mode == kModeGraphics) candidate_ = std::make_unique<DisplayState>(display);
}

void EndFrame::AtEndOfRun(const DisplayState& display) {
  if (candidate_ && display.mode != kModeGraphics) confirmed_ = std::move(candidate_);
  candidate_.reset();
}

bool WriteShots(std::vector<Shot>& shots, TimeUnits end) {
  // In whole milliseconds, rounded down: a shot at that time is still taken.
  const TimeUnits milliseconds = end / kUnitsPerMillisecond;
  char end_text[32];
  std::snprintf(end_text, sizeof end_text, "%lld.%03lld",
                static_cast<long long>(milliseconds / 1000),
                static_cast<long long>(milliseconds % 1000));
  const std::string ended = std::string("the show ended at ") + end_text + " s";
  bool all_written = true;
  for (Shot& shot : shots) {
    const ShotRequest& request = shot.request;
    if (!shot.taken) {
      if (request.at_end) {
        Report(ended + ", before the show's graphics were over; \"" + request.file +
               "\" is not written");
      } else {
        Report(ended + ", before the shot at " + request.text + " s; \"" + request.file +
               "\" is not written");
      }
      CloseAndRemove(shot);
      all_written = false;
      continue;
    }
    const std::string problem = shot.taken->mode == kModeGraphics
                                    ? WriteIndexedPng(shot.file, *shot.taken)
                                    : WriteRgbPng(shot.file, RenderDisplay(*shot.taken));
    const bool closed = std::fclose(shot.file) == 0;
    shot.file = nullptr;
    if (!problem.empty() || !closed) {
      Report("the shot file \"" + request.file + "\" could not be written: " +
             (problem.empty() ? std::string(std::strerror(errno)) : problem));
      std::remove(request.file.c_str());
      all_written = false;
    }
  }
  return all_written;
}
