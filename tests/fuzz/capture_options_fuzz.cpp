// Feeds arbitrary command lines to demo-capture's parser: the input's bytes
// split at each NUL into arguments. Every command line must be taken or
// refused in one line, and a taken one must hold only values the capture can
// use; a crash, an overflow or a touch outside a buffer is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "platform/virtual/machine.h"
#include "tools/capture/capture_options.h"

namespace {
void Fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

bool EndsWithNoCase(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  for (size_t i = 0; i < ending.size(); ++i) {
    char c = text[text.size() - ending.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ending[i]) return false;
  }
  return true;
}

void CheckTaken(const CaptureOptions& options) {
  for (const ShotRequest& shot : options.shots) {
    if (shot.file.empty() || !EndsWithNoCase(shot.file, ".png")) Fault("a shot file", shot.file);
    if (!shot.at_end) {
      TimeUnits again = -1;
      if (shot.time < 0 || shot.time > kVirtualHangLimit) Fault("a shot time", shot.text);
      if (!ParseSeconds(shot.text, &again).empty() || again != shot.time)
        Fault("a shot time read twice", shot.text);
    }
  }
  if (!options.video_file.empty() && !EndsWithNoCase(options.video_file, ".mkv") &&
      !EndsWithNoCase(options.video_file, ".mp4"))
    Fault("a video file", options.video_file);
  if (options.video_lossless != EndsWithNoCase(options.video_file, ".mkv"))
    Fault("the codec of", options.video_file);
  if (options.esc_at && (*options.esc_at < 0 || *options.esc_at > kVirtualHangLimit))
    Fault("the Esc time", std::to_string(*options.esc_at));
  if (options.width < kAspectWidth || options.width > kMaxFrameSide ||
      options.height < kAspectHeight || options.height > kMaxFrameSide)
    Fault("the size", std::to_string(options.width) + "x" + std::to_string(options.height));
  if (!options.video_file.empty() && !options.video_lossless &&
      (options.width % 2 != 0 || options.height % 2 != 0))
    Fault("an odd size for H.264", std::to_string(options.width));
  if (options.fps) {
    const FrameRate rate = *options.fps;
    if (rate.denominator < 1 || rate.numerator < rate.denominator ||
        rate.numerator > kMaxFramesPerSecond * rate.denominator ||
        std::gcd(rate.numerator, rate.denominator) != 1)
      Fault("the frame rate",
            std::to_string(rate.numerator) + "/" + std::to_string(rate.denominator));
  }
  if (options.seed && *options.seed > kLastHundredthOfDay)
    Fault("the seed", std::to_string(*options.seed));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> strings(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      strings.emplace_back();
    } else {
      strings.back() += static_cast<char>(data[i]);
    }
  }
  const std::vector<std::string_view> arguments(strings.begin(), strings.end());
  const ParsedOptions parsed = ParseCaptureOptions(arguments);
  if (parsed.error.empty()) {
    CheckTaken(parsed.options);
  } else if (parsed.error.find('\n') != std::string::npos) {
    Fault("a refusal of more than one line", parsed.error);
  }
  return 0;
}
