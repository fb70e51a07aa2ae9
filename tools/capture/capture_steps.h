// A capture's steps, in the order they run. Each either hands over to the
// next or ends the capture with its exit code; nothing is in place before
// the last step, and a capture that ends earlier leaves the user's files as
// they were.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/virtual/machine.h"
#include "tools/capture/capture_options.h"
#include "tools/capture/display_shots.h"
#include "tools/capture/output_files.h"
#include "tools/capture/progress_bar.h"
#include "tools/capture/show_rehearsal.h"
#include "tools/capture/video_timeline.h"
#if !defined(_WIN32)
#include "tools/capture/video_parts.h"
#include "tools/capture/video_pipe.h"
#endif

class CaptureSteps {
 public:
  explicit CaptureSteps(std::vector<std::string_view> arguments);

  // Reads the command line; --help is printed here. Ends with 64 for one
  // that cannot be used.
  std::optional<int> ReadOptions();
  // Finds ffmpeg for a video (69 without it), checks every output's name and
  // directory and makes its temporary file beside it (64 for one that cannot
  // be written), and catches the interruptions from here on.
  std::optional<int> PlanOutputs();
  // Plays the show once silently: its length for the progress bar, the
  // frames a lossless video stores, and whether it reaches every instant
  // asked for (64 when it does not).
  std::optional<int> Rehearse();
  // Plays the show with its console text on standard output, taking the
  // shots' displays and sending the video's frames to the encoders. Ends
  // with the show's own code when the show fails.
  std::optional<int> Play();
  // Completes the video and writes the shots into their temporary files
  // (1 when one cannot be made).
  std::optional<int> WriteOutputs();
  // Puts every output in place at once (1 when that cannot be done).
  std::optional<int> PutInPlace();

 private:
#if !defined(_WIN32)
  void StartVideo();
#endif

  std::vector<std::string_view> arguments_;
  CaptureOptions options_;
  std::string ffmpeg_;
  bool show_progress_ = false;
  // The temporary files; they go when this does, unless committed.
  OutputFiles outputs_;
  std::vector<Shot> shots_;
  std::string video_file_;  // the video's temporary file, when a video is made
  Rehearsal rehearsal_;

  VirtualMachine machine_;
  std::unique_ptr<ProgressBar> bar_;
  EndFrame end_frame_;
#if !defined(_WIN32)
  // The Windows build makes shots only.
  VideoPipe video_;     // the .mp4's encoder, fed by this run
  PartedVideo parted_;  // the .mkv's parts, fed by processes of their own
#endif
  std::unique_ptr<StoredFrames> stored_;
  std::unique_ptr<VideoFrameSource> frames_;
  std::string video_problem_;
  int show_code_ = 0;
};
