#include "tools/capture/capture_options.h"

#include <numeric>
#include <set>

namespace {
constexpr int64_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                    100000, 1000000, 10000000, 100000000, 1000000000};
constexpr const char* kNotARate = "is not a number of frames a second (F, or N/D)";

struct Parser {
  explicit Parser(const std::vector<std::string_view>& all) : arguments(all) {}

  const std::vector<std::string_view>& arguments;
  size_t next = 0;
  ParsedOptions result;
  std::set<std::string> given;  // the options that may be given once
  std::set<std::string> shot_files;

  bool Fail(std::string message) {
    result.error = std::move(message);
    return false;
  }

  // The value of `name`: after "=" in the same argument, or the next argument.
  bool TakeValue(std::string_view name, std::optional<std::string_view> inline_value,
                 std::string_view* value) {
    if (inline_value) {
      *value = *inline_value;
    } else if (next < arguments.size()) {
      *value = arguments[next++];
    } else {
      return Fail(std::string(name) + " needs a value");
    }
    if (value->empty()) return Fail(std::string(name) + " needs a value");
    return true;
  }

  bool Once(std::string_view name) {
    if (!given.insert(std::string(name)).second)
      return Fail(std::string(name) + " is given more than once");
    return true;
  }

  // An instant other than "end", which `name` has no use for.
  bool Time(std::string_view name, std::string_view text, TimeUnits* units) {
    Instant instant;
    if (const std::string problem = ParseInstant(text, &instant); !problem.empty())
      return Fail(std::string(name) + ": " + Quoted(text) + " " + problem);
    if (instant.at_end)
      return Fail(std::string(name) + " takes an instant of the show, and \"end\" is none for it");
    *units = instant.time;
    return true;
  }

  bool Shot(std::string_view value) {
    ShotRequest shot;
    if (const std::string problem = ParseShot(value, &shot); !problem.empty())
      return Fail("--shot: " + problem);
    if (!shot_files.insert(shot.file).second)
      return Fail("--shot: the file " + Quoted(shot.file) + " is named by two shots");
    result.options.shots.push_back(std::move(shot));
    return true;
  }

  bool Size(std::string_view value) {
    const size_t x = value.find('x');
    const auto width = ParseWhole(value.substr(0, x), 1, kMaxFrameSide);
    const auto height = x == std::string_view::npos
                            ? std::nullopt
                            : ParseWhole(value.substr(x + 1), 1, kMaxFrameSide);
    if (!width || !height)
      return Fail("--size: " + Quoted(value) + " is not WxH, two whole numbers from 1 to " +
                  std::to_string(kMaxFrameSide));
    result.options.width = static_cast<int>(*width);
    result.options.height = static_cast<int>(*height);
    return true;
  }

  bool Option(std::string_view argument) {
    std::string_view name = argument;
    std::optional<std::string_view> inline_value;
    if (const size_t equals = argument.find('='); equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      inline_value = argument.substr(equals + 1);
    }
    CaptureOptions& options = result.options;
    std::string_view value;
    if (name == "--help" || name == "--quiet" || name == "--version") {
      if (inline_value) return Fail(std::string(name) + " takes no value");
      (name == "--help"    ? options.help
       : name == "--quiet" ? options.quiet
                           : options.version) = true;
      return true;
    }
    if (name == "--shot") return TakeValue(name, inline_value, &value) && Shot(value);
    // The others may be given once.
    const bool known = name == "--video" || name == "--esc-at" || name == "--from" ||
                       name == "--to" || name == "--scale" || name == "--size" || name == "--fps" ||
                       name == "--seed" || name == "--pictures";
    if (!known) {
      if (argument.substr(0, 1) == "-") return Fail("unknown option " + Quoted(argument));
      return Fail("unexpected argument " + Quoted(argument));
    }
    if (!Once(name) || !TakeValue(name, inline_value, &value)) return false;
    if (name == "--video") {
      if (!EndsWithNoCase(value, ".mkv") && !EndsWithNoCase(value, ".mp4"))
        return Fail("--video: the file " + Quoted(value) +
                    " ends neither in .mkv (lossless) nor in .mp4 (H.264)");
      options.video_file = value;
      options.video_lossless = EndsWithNoCase(value, ".mkv");
      return true;
    }
    if (name == "--esc-at") {
      TimeUnits time;
      if (!Time(name, value, &time)) return false;
      options.show.esc_at = time;
      return true;
    }
    if (name == "--from") {
      TimeUnits time;
      if (!Time(name, value, &time)) return false;
      options.clip.from = time;
      return true;
    }
    if (name == "--to") {
      // "end" is the show's end, where the video ends anyway.
      Instant instant;
      if (const std::string problem = ParseInstant(value, &instant); !problem.empty())
        return Fail("--to: " + Quoted(value) + " " + problem);
      if (!instant.at_end) options.clip.to = instant.time;
      return true;
    }
    if (name == "--scale") {
      const auto scale = ParseWhole(value, 1, kMaxScale);
      if (!scale)
        return Fail("--scale: " + Quoted(value) + " is not a whole number from 1 to " +
                    std::to_string(kMaxScale));
      options.width = kAspectWidth * static_cast<int>(*scale);
      options.height = kAspectHeight * static_cast<int>(*scale);
      return true;
    }
    if (name == "--size") return Size(value);
    if (name == "--pictures") {
      std::filesystem::path directory;
      if (const std::string problem = ParsePictureDirectory(value, &directory); !problem.empty())
        return Fail("--pictures: " + Quoted(value) + " " + problem);
      options.pictures = directory;
      return true;
    }
    if (name == "--fps") {
      FrameRate rate;
      if (const std::string problem = ParseFrameRate(value, &rate); !problem.empty())
        return Fail("--fps: " + Quoted(value) + " " + problem);
      options.fps = rate;
      return true;
    }
    uint32_t seed;
    if (const std::string problem = ParseSeed(value, &seed); !problem.empty())
      return Fail("--seed: " + Quoted(value) + " " + problem);
    options.show.seed = seed;
    return true;
  }

  // What depends on more than one option.
  void CheckTogether() {
    const CaptureOptions& options = result.options;
    const std::string size = std::to_string(options.width) + "x" + std::to_string(options.height);
    const bool clip = options.clip.from || options.clip.to;
    if (given.count("--scale") && given.count("--size")) {
      Fail("--scale and --size both give the video's size: give one of them");
    } else if (options.width < kAspectWidth || options.height < kAspectHeight) {
      Fail("--size: " + size + " is too small for the picture, which needs 320x240");
    } else if (!options.video_lossless && !options.video_file.empty() &&
               (options.width % 2 != 0 || options.height % 2 != 0)) {
      Fail("--size: H.264 in yuv420p needs even sides, and " + size + " has an odd one");
    } else if (clip && options.video_file.empty()) {
      Fail("--from and --to cut the video: give --video too");
    } else if (options.clip.to && *options.clip.to <= options.clip.from.value_or(0)) {
      Fail("--to: the clip would end before it begins: --to must be later than --from and 0");
    }
  }
};
}  // namespace

std::string ParseShot(std::string_view text, ShotRequest* shot) {
  // The time is the longest part before a colon that is an instant.
  size_t split = std::string_view::npos;
  Instant at;
  for (size_t colon = text.find(':'); colon != std::string_view::npos;
       colon = text.find(':', colon + 1)) {
    Instant candidate;
    if (ParseInstant(text.substr(0, colon), &candidate).empty()) {
      split = colon;
      at = candidate;
    }
  }
  if (split == std::string_view::npos) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos)
      return Quoted(text) + " is not TIME:FILE.png or end:FILE.png";
    Instant ignored;
    return Quoted(text.substr(0, colon)) + " " + ParseInstant(text.substr(0, colon), &ignored);
  }
  const std::string_view file = text.substr(split + 1);
  if (file.empty()) return Quoted(text) + " names no file";
  if (!EndsWithNoCase(file, ".png")) return "the file " + Quoted(file) + " does not end in .png";
  *shot = ShotRequest{at, std::string(text.substr(0, split)), std::string(file)};
  return "";
}

ParsedOptions ParseCaptureOptions(const std::vector<std::string_view>& arguments) {
  Parser parser(arguments);
  while (parser.next < arguments.size()) {
    if (!parser.Option(arguments[parser.next++])) return parser.result;
  }
  parser.CheckTogether();
  return parser.result;
}

std::string ParseFrameRate(std::string_view text, FrameRate* rate) {
  int64_t numerator = 0, denominator = 1;
  if (const size_t slash = text.find('/'); slash != std::string_view::npos) {
    const auto top = ParseWhole(text.substr(0, slash), 1, kMaxRateTerm);
    const auto bottom = ParseWhole(text.substr(slash + 1), 1, kMaxRateTerm);
    if (!top || !bottom) return kNotARate;
    numerator = *top;
    denominator = *bottom;
  } else {
    DecimalNumber number;
    switch (ParseDecimal(text, kMaxFramesPerSecond, &number)) {
      case DecimalProblem::kNone:
        break;
      case DecimalProblem::kNotANumber:
        return kNotARate;
      case DecimalProblem::kTooManyDecimals:
        return "has more than nine decimals";
      case DecimalProblem::kTooLarge:
        return "is not from 1 to " + std::to_string(kMaxFramesPerSecond);
    }
    denominator = kPowersOfTen[number.decimals];
    numerator = number.whole * denominator + number.fraction;
  }
  // numerator / denominator within [1, 1000], without overflow: the
  // numerator is at most about 10^12 here.
  if (numerator < denominator || numerator > kMaxFramesPerSecond * denominator)
    return "is not from 1 to " + std::to_string(kMaxFramesPerSecond);
  const int64_t common = std::gcd(numerator, denominator);
  *rate = {numerator / common, denominator / common};
  return "";
}
