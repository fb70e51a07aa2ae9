#include "tools/capture/video_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/pc/machine_timing.h"
#include "tools/capture/ffmpeg_pipe.h"
#include "tools/capture/interruption.h"
#include "tools/capture/matroska_stream.h"
#include "tools/capture/write_all.h"

namespace {
constexpr int kPipeBytes = 1 << 20;
// Frames rendered ahead of the one being handed over: enough to keep ffmpeg
// busy while the show renders a burst of changes.
constexpr size_t kQueuedFramesPerMaker = 2;
// Threads that make frames: enough to keep ffmpeg fed at large sizes.
constexpr unsigned kMostMakers = 8;
// The speed and size x264 is set for. (The whole show at 1920x1080 takes a
// small part of its length to encode on a desktop; see docs/performance.md.)
constexpr const char* kX264Preset = "ultrafast";
}  // namespace

std::vector<std::string> FfmpegArgumentsFor(const std::string& ffmpeg, FrameRate rate,
                                            const std::string& file, bool lossless) {
  // The frames come in the encoder's own pixel layout: nothing is converted.
  // FFV1 in 16 slices encodes on many cores, and its output depends on the
  // slices alone; the range coder makes files near half the size for the
  // same time. Its frames keep their own instants, so a frame on view for
  // long is stored once. x264's output depends on its thread count, so that
  // is fixed; it gets every frame at the rate (a repeat costs it little),
  // in the pixel format every player takes, with the index at the front for
  // playing while downloading. The frames' instants are kept as they come
  // (-copyts), so that a video made in parts has each frame at the instant
  // it has in a video made whole. H.264 is told that they are BT.709 in the
  // limited range.
  const std::string fps = std::to_string(rate.numerator) + "/" + std::to_string(rate.denominator);
  const std::vector<std::string> codec =
      lossless ? std::vector<std::string>{"-copyts", "-fps_mode", "passthrough", "-c:v",
                                          "ffv1",    "-level",    "3",           "-coder",
                                          "1",       "-slices",   "16"}
               : std::vector<std::string>{
                     "-vf",          "fps=" + fps,
                     "-c:v",         "libx264",
                     "-preset",      kX264Preset,
                     "-threads",     "16",
                     "-x264-params", "colorprim=bt709:transfer=bt709:colormatrix=bt709",
                     "-movflags",    "+faststart"};
  // The input: a Matroska stream of timed frames.
  return FfmpegArguments(ffmpeg, {"-f", "matroska"}, codec, lossless ? "matroska" : "mp4", file);
}

// Frame `index`'s instant at `rate`, in nanoseconds, rounded to the nearest.
int64_t FrameNanoseconds(int64_t index, FrameRate rate) {
  constexpr __int128 kNanosecondsPerSecond = 1000000000;
  const __int128 scaled = static_cast<__int128>(index) * kNanosecondsPerSecond * rate.denominator;
  return static_cast<int64_t>((scaled * 2 + rate.numerator) / (2 * rate.numerator));
}

std::string VideoPipe::Start(const std::string& ffmpeg, int width, int height, FrameRate rate,
                             const std::string& file, bool lossless) {
  pid_t process;
  int input;
  if (const std::string problem =
          StartFfmpeg(FfmpegArgumentsFor(ffmpeg, rate, file, lossless), "", &process, &input);
      !problem.empty())
    return problem;
  process_ = process;
  Feed(input, width, height, rate, lossless ? FrameLayout::kBgr0 : FrameLayout::kYuv420,
       kMostMakers);
  return "";
}

void VideoPipe::Feed(int input, int width, int height, FrameRate rate, FrameLayout layout,
                     unsigned most_makers) {
  rate_ = rate;
  stream_header_ = MatroskaStreamHeader(width, height, layout, FrameNanoseconds(1, rate));
  input_ = input;
#ifdef F_SETPIPE_SZ
  // A frame is megabytes: a larger pipe means fewer switches between the
  // writer and ffmpeg.
  fcntl(input_, F_SETPIPE_SZ, kPipeBytes);
#endif
  // The threads are made while the signals are held, so they keep them
  // blocked for good and only the main thread ever takes them.
  const InterruptionsHeld held;
  writer_ = std::thread(&VideoPipe::HandOverFrames, this);
  const unsigned makers = std::clamp(std::thread::hardware_concurrency(), 1u, most_makers);
  for (unsigned i = 0; i < makers; ++i)
    makers_.emplace_back(&VideoPipe::MakeFrames, this, width, height, layout);
}

VideoPipe::~VideoPipe() {
  if (Running()) Finish();
}

void VideoPipe::Write(const DisplayState& display, int64_t index) {
  auto job = std::make_shared<Job>();
  job->index = index;
  job->display = std::make_unique<DisplayState>(display);
  std::unique_lock lock(mutex_);
  changed_.wait(
      lock, [this] { return queue_.size() < kQueuedFramesPerMaker * makers_.size() || broken_; });
  if (broken_) return;
  queue_.push_back(job);
  to_make_.push_back(std::move(job));
  changed_.notify_all();
}

void VideoPipe::MakeFrames(int width, int height, FrameLayout layout) {
  VideoFrames frames(width, height, layout);
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !to_make_.empty() || closing_; });
      if (to_make_.empty()) return;
      job = std::move(to_make_.front());
      to_make_.pop_front();
    }
    std::shared_ptr<const VideoFrame> frame = frames.Make(*job->display);
    std::lock_guard lock(mutex_);
    job->frame = std::move(frame);
    changed_.notify_all();
  }
}

bool VideoPipe::Send(const void* bytes, size_t count) {
  if (WriteAll(input_, bytes, count)) return true;
  std::lock_guard lock(mutex_);
  broken_ = true;
  queue_.clear();
  to_make_.clear();
  changed_.notify_all();
  return false;
}

void VideoPipe::HandOverFrames() {
  if (!Send(stream_header_.data(), stream_header_.size())) return;
  for (;;) {
    std::shared_ptr<Job> job;
    {
      // The next frame in order, once its maker is done with it.
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] {
        return (!queue_.empty() && queue_.front()->frame) || (queue_.empty() && closing_);
      });
      if (queue_.empty()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      changed_.notify_all();
    }
    const std::vector<uint8_t>& pixels = job->frame->pixels;
    const std::string header =
        MatroskaFrameHeader(FrameNanoseconds(job->index, rate_), pixels.size());
    if (!Send(header.data(), header.size()) || !Send(pixels.data(), pixels.size())) return;
  }
}

std::string VideoPipe::Finish() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    changed_.notify_all();
  }
  writer_.join();
  for (std::thread& maker : makers_)
    maker.join();
  makers_.clear();
  close(input_);
  input_ = -1;
  if (process_ < 0) return broken_ ? "the encoder stopped taking frames" : "";
  const std::string problem = FfmpegEnded(process_);
  process_ = -1;
  if (!problem.empty()) return problem;
  if (broken_) return "ffmpeg stopped taking frames";
  return "";
}
