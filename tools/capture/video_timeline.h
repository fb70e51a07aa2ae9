// Which frames the video holds, and when. Frame n of the whole video is the
// display at refresh n + 1, or with --fps the display at n / fps. A clip
// (--from, --to) is the whole video cut: its frame 0 is the display at its
// first instant, and its frame j the whole video's frame on view j frames
// later; it ends before its last instant. A frame that looks like the one
// before is not stored: the one before stays on view.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/virtual/machine.h"
#include "tools/capture/capture_options.h"

struct VideoTiming {
  FrameRate rate;      // frames a second
  bool every_refresh;  // frame n is refresh n + 1; otherwise the display at n / rate
  ClipRange clip;
};
VideoTiming TimingOf(const CaptureOptions& options);

// The virtual instant of frame `index` at `rate`: index / rate seconds,
// rounded down to the time unit.
TimeUnits FrameInstant(int64_t index, FrameRate rate);

// Hands the frames of the video to `take` in order as `machine` plays.
class VideoFrameSource {
 public:
  using Take = std::function<void(int64_t index, const DisplayState& display)>;
  VideoFrameSource(const VideoTiming& timing, Take take);

  // Before the run: the instants the frames are taken at, when they are not
  // the refreshes.
  void Attach(VirtualMachine& machine);
  // For the machine's refresh observer: a refresh may be a frame.
  void OnRefresh(const DisplayFrame& frame);

 private:
  // Frame `index` of the whole video.
  void WholeFrame(int64_t index, const DisplayState& display);
  // Whether the video goes on to its frame `index`.
  bool Holds(int64_t index) const;
  void ProbeFrame(VirtualMachine& machine, int64_t whole_index);

  VideoTiming timing_;
  Take take_;
  TimeUnits origin_ = 0;          // the instant of the video's frame 0 in the show
  int64_t first_whole_ = 0;       // the whole video's frame at that instant
  bool first_is_probed_ = false;  // frame 0 is the display at --from
};

// The frames the video stores: a frame that looks like the one before is
// left out, and the one before stays on view. The last frame is always
// stored, so that the video lasts as long as the show (or the clip).
class StoredFrames {
 public:
  using Store = std::function<void(const DisplayState& display, int64_t index)>;
  explicit StoredFrames(Store store) : store_(std::move(store)) {}

  void Take(int64_t index, const DisplayState& display);
  // After the video's last frame.
  void End();

 private:
  Store store_;
  std::unique_ptr<DisplayState> shown_;
  int64_t last_index_ = -1;
  bool last_stored_ = false;
};

// Plays the show silently on a machine of its own, set up with `show`, and
// hands `frames` every frame of the video. Returns the show's end.
TimeUnits PlayVideoFrames(const ShowSettings& show, const VideoTiming& timing,
                          StoredFrames& frames);
