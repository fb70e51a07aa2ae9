#include "tools/capture/capture_options.h"

#include <charconv>
#include <numeric>
#include <set>

#include "platform/pc/picture_search.h"
#include "platform/virtual/machine.h"

std::string CaptureUsage() {
  return "usage: demo-capture [--video FILE] [--shot SECONDS:FILE.png]... [--esc-at SECONDS]\n"
         "                    [--scale N | --size WxH] [--fps F] [--seed N] [--quiet]\n"
         "\n"
         "Plays the whole show on the virtual machine, faster than real time, and writes\n"
         "what a viewer would have seen. It finds the show's pictures as demo does.\n"
         "\n"
         "  --video FILE          the show as a video, through ffmpeg: FILE.mkv is lossless\n"
         "                        FFV1, FILE.mp4 is H.264 (yuv420p, faststart) for sharing\n"
         "  --shot SECONDS:FILE.png\n"
         "                        the display at virtual time SECONDS (0 is the start):\n"
         "                        in graphics an indexed PNG of 320x200 with the video\n"
         "                        memory's bytes and the DAC as palette, in text mode an\n"
         "                        RGB PNG of the 640x400 text screen; may be repeated\n"
         "  --shot end:FILE.png   the last graphics frame, before the return to text mode\n"
         "  --esc-at SECONDS      presses Esc at that virtual time, releases it 0.1 s later\n"
         "  --scale N             the video is 320N x 240N pixels, 1..10 (default 3)\n"
         "  --size WxH            the video is W x H pixels (e.g. 1920x1080), the picture\n"
         "                        at 4:3 in the middle, as large as fits, black around it;\n"
         "                        at least 320x240, even sides for .mp4\n"
         "  --fps F               frame n of the video is the display at n / F seconds, as\n"
         "                        a monitor at F Hz shows it: 60, 50, 29.97, 30000/1001...\n"
         "                        (default: every display refresh once, 25175000/359200)\n"
         "  --seed N              the time of day that seeds the random generator, in\n"
         "                        hundredths of a second since midnight, 0..8639999\n"
         "                        (default " +
         std::to_string(kDefaultTimeOfDay) +
         ", noon)\n"
         "  --quiet               no progress bar on standard error\n"
         "  --help                this text\n"
         "  --version             the program's version\n"
         "\n"
         "SECONDS is a decimal number of virtual seconds, with at most nine decimals.\n"
         "--scale and --size shape the video only: shots are always the exact 320x200\n"
         "indexed picture (or the 640x400 text screen).\n"
         "The console text goes to standard output. Every output is written to a hidden\n"
         "temporary file beside its name and put in place only when the whole run has\n"
         "succeeded; otherwise the files already there are left as they were.\n"
         "\n"
         "Exit status: The show's own; 64 for a command line that cannot be used, 69 when\n"
         "ffmpeg is missing, 1 when an output could not be made, 128 + N when signal N\n"
         "(SIGINT, SIGTERM, SIGHUP) interrupted the capture.\n"
         "\n" +
         PictureSearchHelp() +
         "\n"
         "See also: demo(6), the show in a window.\n";
}

namespace {
constexpr TimeUnits kUnitsPerThousandth = kUnitsPerSecond / 1000;
static_assert(kUnitsPerSecond % 1000 == 0);
constexpr int kMaxDecimals = 9;
constexpr TimeUnits kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                      100000, 1000000, 10000000, 100000000, 1000000000};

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

  bool Time(std::string_view name, std::string_view text, TimeUnits* units) {
    const std::string problem = ParseSeconds(text, units);
    if (!problem.empty()) return Fail(std::string(name) + ": " + Quoted(text) + " " + problem);
    return true;
  }

  bool Shot(std::string_view value) {
    const size_t colon = value.find(':');
    if (colon == std::string_view::npos)
      return Fail("--shot: " + Quoted(value) + " is not SECONDS:FILE.png or end:FILE.png");
    ShotRequest shot{};
    shot.text = value.substr(0, colon);
    shot.file = value.substr(colon + 1);
    shot.at_end = shot.text == "end";
    if (!shot.at_end && !Time("--shot", shot.text, &shot.time)) return false;
    if (shot.file.empty()) return Fail("--shot: " + Quoted(value) + " names no file");
    if (!EndsWithNoCase(shot.file, ".png"))
      return Fail("--shot: the file " + Quoted(shot.file) + " does not end in .png");
    if (!shot_files.insert(shot.file).second)
      return Fail("--shot: the file " + Quoted(shot.file) + " is named by two shots");
    result.options.shots.push_back(std::move(shot));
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
    if (name == "--video") {
      if (!Once(name) || !TakeValue(name, inline_value, &value)) return false;
      if (!EndsWithNoCase(value, ".mkv") && !EndsWithNoCase(value, ".mp4"))
        return Fail("--video: the file " + Quoted(value) +
                    " ends neither in .mkv (lossless) nor in .mp4 (H.264)");
      options.video_file = value;
      options.video_lossless = EndsWithNoCase(value, ".mkv");
      return true;
    }
    if (name == "--esc-at") {
      TimeUnits time;
      if (!Once(name) || !TakeValue(name, inline_value, &value) || !Time(name, value, &time))
        return false;
      options.esc_at = time;
      return true;
    }
    if (name == "--scale") {
      if (!Once(name) || !TakeValue(name, inline_value, &value)) return false;
      const auto scale = ParseWhole(value, 1, kMaxScale);
      if (!scale)
        return Fail("--scale: " + Quoted(value) + " is not a whole number from 1 to " +
                    std::to_string(kMaxScale));
      options.width = kAspectWidth * static_cast<int>(*scale);
      options.height = kAspectHeight * static_cast<int>(*scale);
      return true;
    }
    if (name == "--size") {
      if (!Once(name) || !TakeValue(name, inline_value, &value)) return false;
      const size_t x = value.find('x');
      const auto width = ParseWhole(value.substr(0, x), 1, kMaxFrameSide);
      const auto height = x == std::string_view::npos
                              ? std::nullopt
                              : ParseWhole(value.substr(x + 1), 1, kMaxFrameSide);
      if (!width || !height)
        return Fail("--size: " + Quoted(value) + " is not WxH, two whole numbers from 1 to " +
                    std::to_string(kMaxFrameSide));
      options.width = static_cast<int>(*width);
      options.height = static_cast<int>(*height);
      return true;
    }
    if (name == "--fps") {
      FrameRate rate;
      if (!Once(name) || !TakeValue(name, inline_value, &value)) return false;
      if (const std::string problem = ParseFrameRate(value, &rate); !problem.empty())
        return Fail("--fps: " + Quoted(value) + " " + problem);
      options.fps = rate;
      return true;
    }
    if (name == "--seed") {
      if (!Once(name) || !TakeValue(name, inline_value, &value)) return false;
      uint32_t seed;
      if (const std::string problem = ParseSeed(value, &seed); !problem.empty())
        return Fail("--seed: " + Quoted(value) + " " + problem);
      options.seed = seed;
      return true;
    }
    if (argument.substr(0, 1) == "-") return Fail("unknown option " + Quoted(argument));
    return Fail("unexpected argument " + Quoted(argument));
  }
};
}  // namespace

std::string ParseSeconds(std::string_view text, TimeUnits* units) {
  constexpr const char* kPastTheLimit = "is past the one-hour limit of a virtual run";
  if (text.substr(0, 1) == "-") return "is negative";
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view decimals =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const bool digits_ok = (whole.empty() || AllDigits(whole)) &&
                         (decimals.empty() || AllDigits(decimals)) &&
                         !(whole.empty() && decimals.empty());
  if (!digits_ok) return "is not a number of seconds";
  if (decimals.size() > kMaxDecimals) return "has more than nine decimals";
  const auto seconds = whole.empty() ? std::optional<int64_t>(0)
                                     : ParseWhole(whole, 0, kVirtualHangLimit / kUnitsPerSecond);
  if (!seconds) return kPastTheLimit;
  int64_t fraction = 0;
  std::from_chars(decimals.data(), decimals.data() + decimals.size(), fraction);
  const int count = static_cast<int>(decimals.size());
  // The second is a whole number of thousandths, so up to three decimals are
  // exact; below that the fraction is rounded down to the unit.
  const TimeUnits fraction_units = count <= 3
                                       ? fraction * kPowersOfTen[3 - count] * kUnitsPerThousandth
                                       : fraction * kUnitsPerThousandth / kPowersOfTen[count - 3];
  // The whole seconds may reach the limit, so the fraction can still pass it.
  const TimeUnits total = *seconds * kUnitsPerSecond + fraction_units;
  if (total > kVirtualHangLimit) return kPastTheLimit;
  *units = total;
  return "";
}

ParsedOptions ParseCaptureOptions(const std::vector<std::string_view>& arguments) {
  Parser parser(arguments);
  while (parser.next < arguments.size()) {
    if (!parser.Option(arguments[parser.next++])) return parser.result;
  }
  // What depends on more than one option.
  const CaptureOptions& options = parser.result.options;
  const std::string size = std::to_string(options.width) + "x" + std::to_string(options.height);
  if (parser.given.count("--scale") && parser.given.count("--size")) {
    parser.Fail("--scale and --size both give the video's size: give one of them");
  } else if (options.width < kAspectWidth || options.height < kAspectHeight) {
    parser.Fail("--size: " + size + " is too small for the picture, which needs 320x240");
  } else if (!options.video_lossless && !options.video_file.empty() &&
             (options.width % 2 != 0 || options.height % 2 != 0)) {
    parser.Fail("--size: H.264 in yuv420p needs even sides, and " + size + " has an odd one");
  }
  return parser.result;
}

std::string ParseFrameRate(std::string_view text, FrameRate* rate) {
  int64_t numerator = 0, denominator = 1;
  const size_t slash = text.find('/');
  if (slash != std::string_view::npos) {
    const auto top = ParseWhole(text.substr(0, slash), 1, kMaxRateTerm);
    const auto bottom = ParseWhole(text.substr(slash + 1), 1, kMaxRateTerm);
    if (!top || !bottom) return "is not a number of frames a second (F, or N/D)";
    numerator = *top;
    denominator = *bottom;
  } else {
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (!AllDigits(whole) || (point != std::string_view::npos && !AllDigits(decimals)))
      return "is not a number of frames a second (F, or N/D)";
    if (decimals.size() > kMaxDecimals) return "has more than nine decimals";
    const auto top = ParseWhole(std::string(whole) + std::string(decimals), 0,
                                kMaxFramesPerSecond * kPowersOfTen[decimals.size()]);
    if (!top) return "is not from 1 to " + std::to_string(kMaxFramesPerSecond);
    numerator = *top;
    denominator = kPowersOfTen[decimals.size()];
  }
  // numerator / denominator within [1, 1000], without overflow: both terms
  // are at most 10^9 here.
  if (numerator < denominator || numerator > kMaxFramesPerSecond * denominator)
    return "is not from 1 to " + std::to_string(kMaxFramesPerSecond);
  const int64_t common = std::gcd(numerator, denominator);
  *rate = {numerator / common, denominator / common};
  return "";
}
