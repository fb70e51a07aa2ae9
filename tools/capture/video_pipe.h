// The video encoder: ffmpeg, fed raw rgb24 frames through a pipe by a thread
// of its own, so that the show plays on while a frame is being handed over.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/display_render.h"

// The full path of `program` in a directory of PATH, or "" when it is in none.
std::string FindOnPath(const std::string& program);

class VideoPipe {
 public:
  VideoPipe() = default;
  ~VideoPipe();
  VideoPipe(const VideoPipe&) = delete;
  VideoPipe& operator=(const VideoPipe&) = delete;

  // Starts `ffmpeg` writing `file` from frames of width x height at the
  // display's exact refresh rate: lossless FFV1, or H.264 in yuv420p, both
  // made bit-exact so that the same frames give the same file. Returns "" or
  // the problem.
  std::string Start(const std::string& ffmpeg, int width, int height, const std::string& file,
                    bool lossless);
  bool Running() const { return process_ >= 0; }
  // A write failed: ffmpeg has stopped reading, and later frames are dropped.
  bool Broken() const { return broken_; }

  // Queues one frame of width x height for ffmpeg; waits while a few frames
  // are already waiting. The same frame may be queued again and again.
  void Write(std::shared_ptr<const RgbImage> frame);

  // Hands over the frames still queued, closes ffmpeg's input and waits for
  // it. Returns "" when ffmpeg wrote the whole video, otherwise the problem.
  std::string Finish();

 private:
  void HandOverFrames();  // the writer thread

  pid_t process_ = -1;
  int input_ = -1;  // the write end of ffmpeg's standard input
  std::atomic<bool> broken_ = false;

  std::thread writer_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::shared_ptr<const RgbImage>> queue_;
  bool closing_ = false;
};
