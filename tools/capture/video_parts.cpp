#include "tools/capture/video_parts.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "tools/capture/child_processes.h"
#include "tools/capture/ffmpeg_pipe.h"
#include "tools/capture/interruption.h"
#include "tools/capture/matroska_reading.h"
#include "tools/capture/video_pipe.h"
#include "tools/capture/write_all.h"

namespace {
constexpr int kNanosecondsPerMicrosecond = 1000;
constexpr int kMicrosecondsPerSecond = 1000000;
// The exit code of a producer that could not send its part.
constexpr int kProducerFailed = 1;

// `path` as the concat demuxer's script quotes it: in single quotes, each
// single quote as '\''.
std::string ScriptQuoted(const std::string& path) {
  std::string quoted = "'";
  for (char c : path)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string FileName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

std::string SecondsText(int64_t microseconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%06lld",
                static_cast<long long>(microseconds / kMicrosecondsPerSecond),
                static_cast<long long>(microseconds % kMicrosecondsPerSecond));
  return text;
}

// The main program's handling of the three signals is not the producer's:
// it ends with them, and with the capture, which ends it when interrupted.
void BecomeProducer(pid_t parent) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    std::signal(signal, SIG_DFL);
  setpgid(0, 0);
  if (!EndWithParent(parent)) _exit(kProducerFailed);
  sigset_t none;
  sigemptyset(&none);
  pthread_sigmask(SIG_SETMASK, &none, nullptr);
}
}  // namespace

std::vector<VideoPart> CutIntoParts(const std::vector<int64_t>& stored, int most_parts) {
  const size_t parts = std::min(stored.size(), static_cast<size_t>(std::max(most_parts, 1)));
  std::vector<VideoPart> cut;
  for (size_t i = 0; i < parts; ++i) {
    const int64_t begin = i == 0 ? 0 : stored[i * stored.size() / parts];
    if (!cut.empty()) cut.back().end = begin;
    cut.push_back({begin, INT64_MAX});
  }
  return cut;
}

PartedVideo::~PartedVideo() {
  EndAll();
}

void PartedVideo::EndAll() {
  for (PartProcesses& running : running_) {
    for (Child* child : {&running.encoder, &running.producer}) {
      if (child->ended || child->process < 0) continue;
      kill(child->process, SIGKILL);
      ReapProcess(child->process, &child->status);
      child->ended = true;
    }
  }
  running_.clear();
  started_ = false;
}

std::string PartedVideo::Start(const std::string& ffmpeg, FrameRate rate, const std::string& name,
                               const std::string& temporary, std::vector<VideoPart> parts,
                               int width, int height, Producer producer, OutputFiles& outputs) {
  ffmpeg_ = ffmpeg;
  rate_ = rate;
  name_ = name;
  temporary_ = temporary;
  parts_ = std::move(parts);
  producer_ = std::move(producer);
  outputs_ = &outputs;
  most_at_once_ = PartsAtOnce(width, height);
  started_ = true;
  while (next_ < parts_.size() && running_.size() < most_at_once_) {
    if (const std::string problem = StartPart(next_++); !problem.empty()) {
      EndAll();
      return problem;
    }
  }
  return "";
}

std::string PartedVideo::StartPart(size_t part) {
  std::string file;
  if (const std::string problem = outputs_->PrepareScratch(name_, &file); !problem.empty())
    return problem;
  part_files_.push_back(file);
  PartProcesses running{part, {}, {}};
  int input;
  if (const std::string problem = StartFfmpeg(FfmpegArgumentsFor(ffmpeg_, rate_, file, true), "",
                                              &running.encoder.process, &input);
      !problem.empty())
    return problem;
  running_.push_back(running);
  const pid_t parent = getpid();
  int fork_error = 0;
  {
    // The handler knows the producer from its start; the producer starts
    // with the signals held, and sets them as its own before it lets them in.
    const InterruptionsHeld held;
    const pid_t producer = fork();
    if (producer == 0) {
      BecomeProducer(parent);
      // The producer never returns into the program it was forked from,
      // whose objects would remove the temporary files and end the parts.
      int code = kProducerFailed;
      try {
        code = producer_(parts_[part], input);
      } catch (...) {
      }
      _exit(code);
    }
    if (producer < 0) {
      fork_error = errno;
    } else if (!AddChildProcess(producer)) {
      kill(producer, SIGKILL);
      waitpid(producer, nullptr, 0);
      fork_error = EAGAIN;
    } else {
      running_.back().producer.process = producer;
    }
  }
  close(input);
  if (fork_error != 0)
    return std::string("no process to make the video's frames: ") + std::strerror(fork_error);
  return "";
}

std::string PartedVideo::Finish(const std::function<void(double)>& progress) {
  size_t done = 0;
  while (!running_.empty()) {
    const pid_t ended = WaitForAnyChild();
    if (ended < 0) {
      const std::string problem =
          std::string("the video's processes could not be waited for: ") + std::strerror(errno);
      EndAll();
      return problem;
    }
    // The child is one of the parts', since this program has no others.
    auto part = running_.begin();
    Child* child = nullptr;
    for (; part != running_.end(); ++part) {
      if (part->encoder.process == ended) child = &part->encoder;
      if (part->producer.process == ended) child = &part->producer;
      if (child) break;
    }
    int status = 0;
    if (const std::string problem = ReapProcess(ended, &status); !problem.empty()) {
      EndAll();
      return "a process of the video " + problem;
    }
    if (!child) continue;
    child->ended = true;
    child->status = status;
    if (!part->encoder.ended || !part->producer.ended) continue;
    // A producer fails when its encoder does: the encoder's end says why.
    std::string problem = FfmpegExitProblem(part->encoder.status);
    if (problem.empty())
      problem = ExitProblem("the process making the frames", part->producer.status);
    running_.erase(part);
    if (!problem.empty()) {
      EndAll();
      return problem;
    }
    progress(static_cast<double>(++done) / static_cast<double>(parts_.size()));
    while (next_ < parts_.size() && running_.size() < most_at_once_) {
      if (const std::string start_problem = StartPart(next_++); !start_problem.empty()) {
        EndAll();
        return start_problem;
      }
    }
  }
  started_ = false;
  const std::string problem = Join();
  for (const std::string& file : part_files_)
    outputs_->RemoveScratch(file);
  part_files_.clear();
  return problem;
}

std::string PartedVideo::Join() {
  // The concat demuxer shifts each part to begin where the one before ends:
  // each part is said to last until the next part's first frame, so every
  // frame keeps its instant.
  std::vector<int64_t> starts;
  for (const std::string& file : part_files_) {
    const int64_t start = FirstClusterNanoseconds(file);
    if (start < 0 || start % kNanosecondsPerMicrosecond != 0)
      return "a part of the video written by ffmpeg cannot be read";
    starts.push_back(start / kNanosecondsPerMicrosecond);
  }
  // ffmpeg runs in the video's directory, where the parts are, and the
  // script names them by their own names, which hold none of the user's
  // characters (a newline would end a line of the script).
  std::string script = "ffconcat version 1.0\n";
  for (size_t i = 0; i < part_files_.size(); ++i) {
    script += "file " + ScriptQuoted("file:" + FileName(part_files_[i])) + "\n";
    if (i + 1 < part_files_.size())
      script += "duration " + SecondsText(starts[i + 1] - starts[i]) + "\n";
  }

  // The script comes on standard input and names files. The parts' frames
  // are copied as they are.
  const std::vector<std::string> arguments =
      FfmpegArguments(ffmpeg_, {"-f", "concat", "-safe", "0", "-protocol_whitelist", "file,pipe"},
                      {"-c", "copy"}, "matroska", FileName(temporary_));
  pid_t process;
  int input;
  if (const std::string problem = StartFfmpeg(arguments, DirectoryOf(temporary_), &process, &input);
      !problem.empty())
    return problem;
  // The script is small, well within the pipe's buffer; an ffmpeg that
  // quits early makes the write fail, and its exit says why.
  WriteAll(input, script.data(), script.size());
  close(input);
  return FfmpegEnded(process);
}
