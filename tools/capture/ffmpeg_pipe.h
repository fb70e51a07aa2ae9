// ffmpeg as the capture runs it, every one of them started here: quietly,
// over the empty temporary file made for its output, reading what it encodes
// or joins from a pipe on its standard input, and writing a bit-exact file
// (no random file identifier, no encoder's version), so that the same input
// makes the same file.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The arguments of `ffmpeg` (its path first): its input from standard input
// in the format `input` says ({"-f", "matroska"}), then the `codec` options,
// then the output `file` in `format`. The output's name is a file and nothing
// else ("pipe:1.mkv", "-y.mkv" are files too); its format is named, since
// the name need not say it.
std::vector<std::string> FfmpegArguments(const std::string& ffmpeg,
                                         const std::vector<std::string>& input,
                                         const std::vector<std::string>& codec,
                                         const std::string& format, const std::string& file);

// Starts ffmpeg with `arguments`, in `directory` when not empty, reading a
// pipe: `*input` is the pipe's write end (closed on exec), which the caller
// writes and closes. Returns "" or the problem; on a problem nothing is left
// open or running.
std::string StartFfmpeg(const std::vector<std::string>& arguments, const std::string& directory,
                        pid_t* process, int* input);

// "" for an ffmpeg that ended with `status` having written its file,
// otherwise how it ended.
std::string FfmpegExitProblem(int status);

// Waits for the ffmpeg `process` to end and reaps it: "" when it wrote its
// file, otherwise how it ended.
std::string FfmpegEnded(pid_t process);
