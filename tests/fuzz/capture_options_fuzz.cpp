// Feeds arbitrary command lines to demo-capture's parser: the input's bytes
// split at each NUL into arguments. Every command line must be taken or
// refused in one line, and a taken one must hold only values the capture can
// use. Every argument is also read as an instant and as a frame rate, and
// each result is checked against a reading of its own here, written another
// way (a scan of the characters, arithmetic in 128 bits). A crash, an
// overflow, a touch outside a buffer or a disagreement is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/virtual/machine.h"
#include "tools/capture/capture_options.h"

namespace {
using Wide = __int128;
// Past every limit: readings saturate here, so no length of digits overflows.
constexpr Wide kHuge = static_cast<Wide>(1) << 90;
// Whole seconds in the longest run, rounded down. ReferenceInstant uses it as a coarse cutoff
// before the exact comparison in units.
constexpr int64_t kLatestSecond = kLongestRun / kUnitsPerSecond;

// Aborting is what makes the fuzzer keep the input as a failure. The detail is printed with an
// explicit length because a string_view need not end in a NUL.
void Fault(const char* what, std::string_view detail) {
  std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Digits as a number, saturating at kHuge.
std::optional<Wide> Digits(std::string_view text, bool empty_is_zero = false) {
  // Number passes true because one side of its point may be empty, as in "5." or ".5"; minutes and
  // rate terms must have a digit.
  if (text.empty() && !empty_is_zero) return std::nullopt;
  Wide value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    // Below kHuge one more digit stays under 2^94, well inside 128 bits. After saturation the loop
    // still runs on, so a stray character later in the text is refused.
    value = value >= kHuge ? kHuge : value * 10 + (c - '0');
  }
  return value;
}

// digits[.digits] with a digit somewhere: the value as scaled / 10^decimals.
struct Reading {
  // "1.25" is held as scaled 125 with decimals 2, so no fraction is rounded before the final
  // comparison.
  Wide scaled;
  int decimals;
};
std::optional<Reading> Number(std::string_view text) {
  const size_t point = text.find('.');
  const std::string_view before = text.substr(0, point);
  // Without a point, point + 1 would wrap round to 0 and the whole text would be read again as the
  // fraction, hence the separate case.
  const std::string_view after = point == std::string_view::npos ? "" : text.substr(point + 1);
  if (before.empty() && after.empty()) return std::nullopt;
  const auto whole = Digits(before, true), fraction = Digits(after, true);
  // A second point ends up in the fraction and fails there as a non-digit. The cap on decimals
  // also bounds the powers of ten used later.
  if (!whole || !fraction || after.size() > static_cast<size_t>(kMostDecimals)) return std::nullopt;
  Wide scale = 1;
  for (size_t i = 0; i < after.size(); ++i)
    scale *= 10;
  return Reading{*whole >= kHuge ? kHuge : *whole * scale + *fraction,
                 static_cast<int>(after.size())};
}

Wide Power10(int decimals) {
  Wide scale = 1;
  for (int i = 0; i < decimals; ++i)
    scale *= 10;
  return scale;
}

// The instant `text` names, in units, or "end"; nothing when refused.
struct Named {
  bool end;
  Wide units;
};
std::optional<Named> ReferenceTime(std::string_view text) {
  Wide minutes = 0;
  std::optional<Reading> seconds;
  bool below_a_minute = false;
  const size_t colon = text.find(':');
  const size_t m = text.find('m');
  if (colon != std::string_view::npos) {
    const std::string_view right = text.substr(colon + 1);
    const auto left = Digits(text.substr(0, colon));
    if (!left || right.size() < 2 || !IsDigit(right[0]) || !IsDigit(right[1])) return std::nullopt;
    if (right.size() > 2 && right[2] != '.') return std::nullopt;
    minutes = *left;
    seconds = Number(right);
    below_a_minute = true;
  } else if (m != std::string_view::npos || (!text.empty() && text.back() == 's')) {
    std::string_view rest = text;
    if (m != std::string_view::npos) {
      const auto left = Digits(text.substr(0, m));
      if (!left) return std::nullopt;
      minutes = *left;
      rest = text.substr(m + 1);
      below_a_minute = true;
    }
    if (rest.empty()) {
      seconds = Reading{0, 0};
    } else if (rest.back() == 's') {
      seconds = Number(rest.substr(0, rest.size() - 1));
    }
  } else {
    seconds = Number(text);
  }
  if (!seconds) return std::nullopt;
  const Wide scale = Power10(seconds->decimals);
  if (below_a_minute && seconds->scaled >= 60 * scale) return std::nullopt;
  // Far past the hour before the units are worked out, which then cannot overflow.
  if (minutes > kLatestSecond || seconds->scaled > (kLatestSecond + 1) * scale) return std::nullopt;
  const Wide units = (minutes * 60 * scale + seconds->scaled) * kUnitsPerSecond / scale;
  if (units > kLongestRun) return std::nullopt;
  return Named{false, units};
}

std::optional<Named> ReferenceInstant(std::string_view text) {
  if (text == "end") return Named{true, 0};
  // A minus sign is taken only before a time that comes to zero.
  if (!text.empty() && text[0] == '-') {
    const std::optional<Named> time = ReferenceTime(text.substr(1));
    if (!time || time->units != 0) return std::nullopt;
    return time;
  }
  return ReferenceTime(text);
}

// The frames a second `text` names, as numerator / denominator.
std::optional<std::pair<Wide, Wide>> ReferenceRate(std::string_view text) {
  Wide top, bottom;
  if (const size_t slash = text.find('/'); slash != std::string_view::npos) {
    // Both sides of the slash must be whole numbers from 1 to kMaxRateTerm; "30/" and "29.97/1"
    // are refused.
    const auto n = Digits(text.substr(0, slash)), d = Digits(text.substr(slash + 1));
    if (!n || !d || *n < 1 || *d < 1 || *n > kMaxRateTerm || *d > kMaxRateTerm) return std::nullopt;
    top = *n;
    bottom = *d;
  } else {
    const auto reading = Number(text);
    if (!reading) return std::nullopt;
    // A decimal rate becomes a fraction without rounding: "29.97" is 2997 over 100.
    top = reading->scaled;
    bottom = Power10(reading->decimals);
  }
  // The range is 1 to kMaxFramesPerSecond, both included, tested without division: "0.5" is 5 over
  // 10 and fails because 5 < 10.
  if (top < bottom || top > kMaxFramesPerSecond * bottom) return std::nullopt;
  return std::make_pair(top, bottom);
}

void CheckInstant(std::string_view text) {
  Instant instant;
  // An empty message from the parser means the text was accepted.
  const bool taken = ParseInstant(text, &instant).empty();
  const std::optional<Named> expected = ReferenceInstant(text);
  if (taken != expected.has_value()) Fault(taken ? "an instant taken" : "an instant refused", text);
  if (!taken) return;
  // The time is compared only when the instant is not the end, since "end" has no units to
  // compare.
  if (instant.at_end != expected->end || (!instant.at_end && instant.time != expected->units))
    Fault("an instant read otherwise", text);
}

void CheckRate(std::string_view text) {
  FrameRate rate;
  const bool taken = ParseFrameRate(text, &rate).empty();
  const auto expected = ReferenceRate(text);
  if (taken != expected.has_value()) Fault(taken ? "a rate taken" : "a rate refused", text);
  if (!taken) return;
  // The parser must return lowest terms, while the reference fraction is left unreduced, so the
  // two are cross-multiplied: "50/2" should come back as 25/1, and 25 * 2 equals 50 * 1.
  if (std::gcd(rate.numerator, rate.denominator) != 1 ||
      static_cast<Wide>(rate.numerator) * expected->second !=
          expected->first * static_cast<Wide>(rate.denominator))
    Fault("a rate read otherwise", text);
}

void CheckShot(const ShotRequest& shot) {
  // Puts the argument back together as it stood before the parser split it at a colon.
  const std::string whole = shot.text + ":" + shot.file;
  if (shot.file.empty() || !EndsWithNoCase(shot.file, ".png")) Fault("a shot file", whole);
  const std::optional<Named> at = ReferenceInstant(shot.text);
  if (!at || shot.at.at_end != at->end || (!shot.at.at_end && shot.at.time != at->units))
    Fault("a shot's time", whole);
  // No longer part before a colon is a time.
  for (size_t colon = whole.find(':', shot.text.size() + 1); colon != std::string::npos;
       colon = whole.find(':', colon + 1)) {
    // The search starts past the splitting colon. For "1:30:a.png" a split after "1" would be
    // caught here, because the longer "1:30" is also a time.
    if (ReferenceInstant(std::string_view(whole).substr(0, colon))) Fault("a shot's split", whole);
  }
}

void CheckTaken(const CaptureOptions& options) {
  for (const ShotRequest& shot : options.shots)
    CheckShot(shot);
  if (!options.video_file.empty() && !EndsWithNoCase(options.video_file, ".mkv") &&
      !EndsWithNoCase(options.video_file, ".mp4"))
    Fault("a video file", options.video_file);
  if (options.video_lossless != EndsWithNoCase(options.video_file, ".mkv"))
    Fault("the codec of", options.video_file);
  for (const std::optional<TimeUnits>& time :
       {options.show.esc_at, options.clip.from, options.clip.to}) {
    // Options that were not given are skipped; both ends of the range are allowed.
    if (time && (*time < 0 || *time > kLongestRun))
      Fault("an instant out of range", std::to_string(*time));
  }
  if ((options.clip.from || options.clip.to) && options.video_file.empty())
    Fault("a clip without a video", options.video_file);
  // A missing start counts as 0, so a clip ending at 0, or exactly at its start, is a fault too.
  if (options.clip.to && *options.clip.to <= options.clip.from.value_or(0))
    Fault("a clip that ends before it begins", std::to_string(*options.clip.to));
  if (options.width < kAspectWidth || options.width > kMaxFrameSide ||
      options.height < kAspectHeight || options.height > kMaxFrameSide)
    Fault("the size", std::to_string(options.width) + "x" + std::to_string(options.height));
  if (!options.video_file.empty() && !options.video_lossless &&
      (options.width % 2 != 0 || options.height % 2 != 0))
    Fault("an odd size for H.264", std::to_string(options.width));
  if (options.fps) {
    // The denominator is tested first, because the comparisons after it only bound the rate when
    // it is positive.
    const FrameRate rate = *options.fps;
    if (rate.denominator < 1 || rate.numerator < rate.denominator ||
        rate.numerator > kMaxFramesPerSecond * rate.denominator ||
        std::gcd(rate.numerator, rate.denominator) != 1)
      Fault("the frame rate",
            std::to_string(rate.numerator) + "/" + std::to_string(rate.denominator));
  }
  if (options.show.seed && *options.show.seed > kLastHundredthOfDay)
    Fault("the seed", std::to_string(*options.show.seed));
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
  for (const std::string& text : strings) {
    CheckInstant(text);
    CheckRate(text);
  }
  const std::vector<std::string_view> arguments(strings.begin(), strings.end());
  const ParsedOptions parsed = ParseCaptureOptions(arguments);
  if (parsed.error.empty()) {
    // --help and --version run nothing: the options are not checked against
    // each other then.
    if (!parsed.help && !parsed.version) CheckTaken(parsed.options);
  } else if (parsed.error.find('\n') != std::string::npos) {
    Fault("a refusal of more than one line", parsed.error);
  }
  return 0;
}
