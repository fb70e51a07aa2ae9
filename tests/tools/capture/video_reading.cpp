/*
 * Runs ffprobe and ffmpeg through pipes and turns their output into values a test can compare.
 * Both readers drain the pipe before pclose, whose status decides the result: a tool that fails
 * yields an empty container, even if some output came first. Callers therefore check for emptiness
 * or the expected count before using entries.
 */
#include "tests/tools/capture/video_reading.h"

#include <cstdio>
#include <functional>
#include <string_view>

#include "tests/tools/capture/capture_runner.h"

std::map<std::string, std::string> ProbeVideo(const std::string& path) {
  const std::string command =
      "ffprobe -v error -select_streams v:0 -count_frames -show_entries "
      "stream=codec_name,width,height,pix_fmt,r_frame_rate,nb_read_frames -of default=nw=1 '" +
      path + "'";
  std::map<std::string, std::string> properties;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return properties;
  std::string text;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    text.append(buffer, got);
  if (pclose(pipe) != 0) return properties;
  for (const std::string& line : Lines(text)) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos) properties[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return properties;
}

namespace {
// Calls `take` with each decoded rgb24 frame; false when ffmpeg fails.
template <typename Take>
bool DecodeFrames(const std::string& path, int width, int height, const std::string& filter,
                  Take take) {
  // Single quotes keep the shell from touching the filter, so the backslash in eq(n\,90) reaches
  // ffmpeg, which needs it to read the comma as part of the expression.
  std::string command = "ffmpeg -v error -i '" + path + "'";
  if (!filter.empty()) command += " -vf '" + filter + "'";
  // Each frame as it comes out of the filters, none repeated or dropped.
  command += " -fps_mode passthrough -f rawvideo -pix_fmt rgb24 -";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  // Raw video has no frame headers, so the caller's size alone marks the boundaries: 320 x 240
  // means 230400 bytes a frame.
  std::vector<uint8_t> frame(static_cast<size_t>(width) * height * 3);
  // A short read ends the loop, so an incomplete last frame is not handed on.
  while (std::fread(frame.data(), 1, frame.size(), pipe) == frame.size())
    take(frame);
  return pclose(pipe) == 0;
}
}  // namespace

std::vector<uint64_t> DecodedFrameDigests(const std::string& path, int width, int height,
                                          const std::string& filter) {
  std::vector<uint64_t> digests;
  if (!DecodeFrames(path, width, height, filter, [&](const std::vector<uint8_t>& frame) {
        digests.push_back(FrameDigest(frame));
      }))
    digests.clear();
  return digests;
}

// Keeps whole pictures, 691200 bytes each at 640 x 360, so a long video wants a filter that
// selects few frames.
std::vector<std::vector<uint8_t>> DecodedFrames(const std::string& path, int width, int height,
                                                const std::string& filter) {
  std::vector<std::vector<uint8_t>> frames;
  if (!DecodeFrames(path, width, height, filter,
                    [&](const std::vector<uint8_t>& frame) { frames.push_back(frame); }))
    frames.clear();
  return frames;
}

// std::hash promises equal results only within one run of a program, so digests are for comparing
// in the same test, not for storing.
uint64_t FrameDigest(const std::vector<uint8_t>& pixels) {
  return std::hash<std::string_view>()(
      std::string_view(reinterpret_cast<const char*>(pixels.data()), pixels.size()));
}
