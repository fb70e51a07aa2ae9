#include "tools/capture/video_pipe.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/machine_timing.h"

extern char** environ;

namespace {
constexpr int kPipeBytes = 1 << 20;
// Frames rendered ahead of the one being handed over: enough to keep ffmpeg
// busy while the show renders a burst of changes.
constexpr size_t kQueuedFrames = 4;

bool IsExecutableFile(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> FfmpegArguments(const std::string& ffmpeg, int width, int height,
                                         const std::string& file, bool lossless) {
  std::vector<std::string> arguments = {
      ffmpeg, "-hide_banner", "-loglevel", "error", "-nostats", "-y",
      // The input: raw frames on standard input, one per display refresh.
      "-f", "rawvideo", "-pix_fmt", "rgb24", "-s",
      std::to_string(width) + "x" + std::to_string(height), "-framerate",
      std::to_string(kRefreshRateNumerator) + "/" + std::to_string(kRefreshRateDenominator), "-i",
      "-"};
  // FFV1 in 16 slices encodes on many cores, and its output depends on the
  // slices alone. x264's output depends on its thread count, so that is fixed,
  // and H.264 goes in the pixel format every player takes. Bit-exact output
  // leaves out the random file identifier and the encoder's version: equal
  // frames make equal files, whatever the number of cores.
  const std::vector<std::string> codec =
      lossless
          ? std::vector<std::string>{"-c:v", "ffv1", "-level", "3", "-slices", "16"}
          : std::vector<std::string>{"-c:v", "libx264", "-threads", "16", "-pix_fmt", "yuv420p"};
  arguments.insert(arguments.end(), codec.begin(), codec.end());
  arguments.insert(arguments.end(), {"-fflags", "+bitexact", "-flags:v", "+bitexact", file});
  return arguments;
}
}  // namespace

std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return "";
  std::string_view rest = path;
  for (;;) {
    const size_t colon = rest.find(':');
    // An empty entry of PATH is the current directory.
    const std::string_view entry = rest.substr(0, colon);
    const std::string_view directory = entry.empty() ? std::string_view(".") : entry;
    const std::string candidate = std::string(directory) + "/" + program;
    if (IsExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) return "";
    rest.remove_prefix(colon + 1);
  }
}

std::string VideoPipe::Start(const std::string& ffmpeg, int width, int height,
                             const std::string& file, bool lossless) {
  // A write to an ffmpeg that has quit must fail with EPIPE, not end this program.
  std::signal(SIGPIPE, SIG_IGN);
  int ends[2];
  if (pipe(ends) != 0) return std::string("no pipe to ffmpeg: ") + std::strerror(errno);
  fcntl(ends[1], F_SETFD, FD_CLOEXEC);
#ifdef F_SETPIPE_SZ
  // A frame is megabytes: a larger pipe means fewer switches between the
  // writer and ffmpeg.
  fcntl(ends[1], F_SETPIPE_SZ, kPipeBytes);
#endif

  const std::vector<std::string> arguments = FfmpegArguments(ffmpeg, width, height, file, lossless);
  std::vector<char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  // ffmpeg reads the frames on its standard input; its standard output is
  // kept off ours, which carries the show's console text.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  posix_spawn_file_actions_addclose(&actions, ends[0]);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t process;
  const int failed = posix_spawn(&process, ffmpeg.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[0]);
  if (failed != 0) {
    close(ends[1]);
    return "ffmpeg could not be started: " + std::string(std::strerror(failed));
  }
  process_ = process;
  input_ = ends[1];
  writer_ = std::thread(&VideoPipe::HandOverFrames, this);
  return "";
}

VideoPipe::~VideoPipe() {
  if (Running()) Finish();
}

void VideoPipe::Write(std::shared_ptr<const RgbImage> frame) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.size() < kQueuedFrames || broken_; });
  if (broken_) return;
  queue_.push_back(std::move(frame));
  changed_.notify_all();
}

void VideoPipe::HandOverFrames() {
  for (;;) {
    std::shared_ptr<const RgbImage> frame;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !queue_.empty() || closing_; });
      if (queue_.empty()) return;
      frame = std::move(queue_.front());
      queue_.pop_front();
      changed_.notify_all();
    }
    const uint8_t* pixels = frame->pixels.data();
    size_t bytes = frame->pixels.size();
    while (!broken_ && bytes > 0) {
      const ssize_t written = write(input_, pixels, bytes);
      if (written < 0) {
        if (errno == EINTR) continue;
        std::lock_guard lock(mutex_);
        broken_ = true;
        queue_.clear();
        changed_.notify_all();
        break;
      }
      pixels += written;
      bytes -= static_cast<size_t>(written);
    }
  }
}

std::string VideoPipe::Finish() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    changed_.notify_all();
  }
  writer_.join();
  close(input_);
  input_ = -1;
  int status = 0;
  while (waitpid(process_, &status, 0) < 0) {
    if (errno != EINTR) {
      process_ = -1;
      return "ffmpeg could not be waited for: " + std::string(std::strerror(errno));
    }
  }
  process_ = -1;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !broken_) return "";
  if (WIFEXITED(status))
    return "ffmpeg failed with exit code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "ffmpeg was ended by signal " + std::to_string(WTERMSIG(status));
  return "ffmpeg stopped taking frames";
}
