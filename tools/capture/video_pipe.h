// The video encoder: ffmpeg, fed frames through a pipe. The frames are made
// (rendered, scaled, laid out) by a few threads at once and handed over in
// order by a thread of its own, while the show plays on. Each frame carries
// its instant, so a frame that repeats the one before need not be sent.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/capture/capture_options.h"
#include "tools/capture/video_frames.h"

// The arguments of ffmpeg (`ffmpeg` first) writing `file` from a Matroska
// stream on its standard input: lossless FFV1 in Matroska, each frame kept as
// long as it is on view, or H.264 in yuv420p in MP4 (faststart), every frame
// at `rate`, as players and video sites expect. Both are bit-exact, so that
// the same frames give the same file.
std::vector<std::string> FfmpegArgumentsFor(const std::string& ffmpeg, FrameRate rate,
                                            const std::string& file, bool lossless);

// Frame `index`'s instant at `rate`, in nanoseconds, rounded to the nearest.
int64_t FrameNanoseconds(int64_t index, FrameRate rate);

class VideoPipe {
 public:
  VideoPipe() = default;
  ~VideoPipe();
  VideoPipe(const VideoPipe&) = delete;
  VideoPipe& operator=(const VideoPipe&) = delete;

  // Starts `ffmpeg` writing `file` (see FfmpegArgumentsFor) from frames of
  // width x height, frame n at n / `rate` seconds. Returns "" or the problem.
  std::string Start(const std::string& ffmpeg, int width, int height, FrameRate rate,
                    const std::string& file, bool lossless);
  // Sends the frames, as a Matroska stream, to `input` (a pipe to an encoder
  // this process did not start; Finish closes it), made by up to
  // `most_makers` threads.
  void Feed(int input, int width, int height, FrameRate rate, FrameLayout layout,
            unsigned most_makers);
  bool Running() const { return input_ >= 0; }
  // A write failed: ffmpeg has stopped reading, and later frames are dropped.
  bool Broken() const { return broken_; }

  // Queues frame number `index` (from 0, each later than the one before),
  // the picture of `display`, for ffmpeg; waits while a few frames are
  // already waiting. Frames left out show the frame before them.
  void Write(const DisplayState& display, int64_t index);

  // Hands over the frames still queued, closes ffmpeg's input and waits for
  // it (when started here). Returns "" when every frame was taken and ffmpeg
  // wrote the whole video, otherwise the problem.
  std::string Finish();

 private:
  void HandOverFrames();                                       // the writer thread
  void MakeFrames(int width, int height, FrameLayout layout);  // each maker thread
  // Writes all of `bytes` to ffmpeg; false (and broken) when ffmpeg has stopped reading.
  bool Send(const void* bytes, size_t count);

  pid_t process_ = -1;
  int input_ = -1;  // the write end of ffmpeg's standard input
  std::atomic<bool> broken_ = false;

  std::thread writer_;
  std::vector<std::thread> makers_;
  // Everything below is shared by the threads, under the mutex.
  std::mutex mutex_;
  std::condition_variable changed_;
  struct Job {
    int64_t index;
    std::unique_ptr<DisplayState> display;
    std::shared_ptr<const VideoFrame> frame;  // once made
  };
  std::deque<std::shared_ptr<Job>> queue_;    // in frame order, for the writer
  std::deque<std::shared_ptr<Job>> to_make_;  // not yet taken by a maker
  FrameRate rate_ = {1, 1};
  std::string stream_header_;  // written first, by the writer thread
  bool closing_ = false;
};
