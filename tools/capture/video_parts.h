// The lossless video made in parts at once: ffmpeg's FFV1 encoder takes one
// frame at a time, so the show is cut into parts of about as many frames,
// each encoded by an ffmpeg of its own, fed by a process of its own that
// plays the show and sends the frames of its part; the parts are then joined
// without encoding again. FFV1 starts each part with a key frame, and each
// frame keeps its instant, so the video decodes to the same frames at the
// same instants as one made whole. The parts depend on the show alone, never
// on the number of cores, so the same show makes the same file.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/capture/capture_options.h"
#include "tools/capture/output_files.h"

// Frames begin..end-1 (by number; end may be past the last).
struct VideoPart {
  int64_t begin;
  int64_t end;
};

// Cuts the frames the video stores (`stored`, their numbers in order, the
// first of them frame 0) into at most `most_parts` parts of near equal
// numbers of stored frames, each beginning at a stored frame.
std::vector<VideoPart> CutIntoParts(const std::vector<int64_t>& stored, int most_parts);

// How many parts of frames of width x height are encoded at once: enough to
// keep the cores busy, few enough that the whole capture stays within a
// quarter of the machine's memory, and at least one.
size_t PartsAtOnce(int width, int height);

class PartedVideo {
 public:
  // Run in a child process made for the part: sends the part's frames, as a
  // Matroska stream, to `input` and closes it. Returns the exit code.
  using Producer = std::function<int(const VideoPart& part, int input)>;

  PartedVideo() = default;
  ~PartedVideo();  // ends and reaps the child processes still running
  PartedVideo(const PartedVideo&) = delete;
  PartedVideo& operator=(const PartedVideo&) = delete;

  // Starts making the video `name` (as the user wrote it) in `temporary`,
  // of frames of width x height, the first parts at once: as many as the
  // cores keep busy and the machine's memory holds. The parts' files are
  // scratch files of `outputs`. Returns "" or the problem.
  std::string Start(const std::string& ffmpeg, FrameRate rate, const std::string& name,
                    const std::string& temporary, std::vector<VideoPart> parts, int width,
                    int height, Producer producer, OutputFiles& outputs);
  bool Running() const { return started_; }

  // Makes the other parts, waits for all of them and joins them into the
  // video. `progress` is told the share of the parts done, from 0 to 1.
  // Returns "" or the problem.
  std::string Finish(const std::function<void(double)>& progress);

 private:
  struct Child {
    pid_t process = -1;
    bool ended = false;
    int status = 0;
  };
  struct PartProcesses {
    size_t part;
    Child encoder, producer;
  };
  std::string StartPart(size_t part);
  std::string Join();
  void EndAll();

  std::string ffmpeg_;
  FrameRate rate_ = {1, 1};
  std::string name_, temporary_;
  std::vector<VideoPart> parts_;
  std::vector<std::string> part_files_;
  Producer producer_;
  OutputFiles* outputs_ = nullptr;
  size_t most_at_once_ = 1;
  size_t next_ = 0;  // the next part to start
  std::vector<PartProcesses> running_;
  bool started_ = false;
};
