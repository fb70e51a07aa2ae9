/*
 * Reads a finished video back through ffprobe and ffmpeg, each run by the shell with its output
 * taken from a pipe. Failure of either tool shows as an empty result, so callers check for that or
 * compare sizes. Paths are put between plain single quotes and must not contain one.
 */
#include "tests/capture/video_reading.h"

#include <cstdio>
#include <functional>
#include <string_view>

#include "tests/capture/capture_runner.h"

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

std::vector<uint64_t> DecodedFrameDigests(const std::string& path, int width, int height) {
  std::vector<uint64_t> digests;
  const std::string command = "ffmpeg -v error -i '" + path + "' -f rawvideo -pix_fmt rgb24 -";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return digests;
  std::vector<uint8_t> frame(static_cast<size_t>(width) * height * 3);
  // A frame is width * height * 3 bytes, 230400 at 320 x 240; a shorter last read ends the loop
  // and gives no digest.
  while (std::fread(frame.data(), 1, frame.size(), pipe) == frame.size())
    digests.push_back(FrameDigest(frame));
  if (pclose(pipe) != 0) digests.clear();
  return digests;
}

uint64_t FrameDigest(const std::vector<uint8_t>& pixels) {
  // std::hash promises equal results only within one run of a program, so digests are for
  // comparing, not for storing.
  return std::hash<std::string_view>()(
      std::string_view(reinterpret_cast<const char*>(pixels.data()), pixels.size()));
}
