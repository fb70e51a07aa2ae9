/*
 * Builds ffmpeg's command line, starts it on a pipe's read end and words its exit status; the
 * caller must close the write end before FfmpegEnded, or ffmpeg would wait for more input and
 * never be reaped.
 */
#include "tools/capture/ffmpeg_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/capture/child_processes.h"

namespace {
constexpr const char* kFfmpeg = "ffmpeg";
}  // namespace

std::vector<std::string> FfmpegArguments(const std::string& ffmpeg,
                                         const std::vector<std::string>& input,
                                         const std::vector<std::string>& codec,
                                         const std::string& format, const std::string& file) {
  // Errors only, no progress; the output's temporary file is there already.
  std::vector<std::string> arguments = {ffmpeg,  "-hide_banner", "-loglevel",
                                        "error", "-nostats",     "-y"};
  // ffmpeg applies options to the file named after them, so the input's format precedes -i and the
  // codec's options follow it.
  arguments.insert(arguments.end(), input.begin(), input.end());
  arguments.insert(arguments.end(), {"-i", "pipe:0"});
  arguments.insert(arguments.end(), codec.begin(), codec.end());
  arguments.insert(arguments.end(),
                   {"-fflags", "+bitexact", "-flags:v", "+bitexact", "-f", format, "file:" + file});
  return arguments;
}

std::string StartFfmpeg(const std::vector<std::string>& arguments, const std::string& directory,
                        pid_t* process, int* input) {
  int ends[2];
  // A write end inherited by another child process would keep ffmpeg from seeing the end of its
  // input.
  if (pipe2(ends, O_CLOEXEC) != 0)
    return std::string("no pipe to ") + kFfmpeg + ": " + std::strerror(errno);
  const std::string problem = SpawnProcess(arguments, ends[0], process, directory);
  // With no read end left here, writing fails once ffmpeg has gone instead of blocking on a full
  // pipe.
  close(ends[0]);
  if (!problem.empty()) {
    close(ends[1]);
    return problem;
  }
  *input = ends[1];
  return "";
}

std::string FfmpegExitProblem(int status) {
  return ExitProblem(kFfmpeg, status);
}

std::string FfmpegEnded(pid_t process) {
  int status = 0;
  if (const std::string problem = ReapProcess(process, &status); !problem.empty())
    return std::string(kFfmpeg) + " " + problem;
  return FfmpegExitProblem(status);
}
