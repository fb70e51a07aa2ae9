/*
 * Turns the capture tool's command line into a CaptureOptions by way of one constant table, whose
 * rows pair an option's name and help text with the function that reads its value. Readers report
 * through their return string: empty means accepted, anything else is the message for the user. A
 * reader sees one value at a time, so rules that join several options wait for CheckTogether,
 * which is part of the same command line description. ParseShot and ParseFrameRate hold the two
 * value formats that need more than one step, and both write their result only on success.
 */
#include "tools/capture/capture_options.h"

#include <numeric>

#include "platform/options/option_values.h"

namespace {
// Indexed by the number of decimals, 0 to 9, which is why a rate may have nine decimals and no
// more.
constexpr int64_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                    100000, 1000000, 10000000, 100000000, 1000000000};
constexpr const char* kNotARate = "is not a number of frames a second (F, or N/D)";

// The video's size, from --scale or --size, whichever is given.
std::string TakeSize(std::string_view option, int width, int height, CaptureOptions& options) {
  // size_from doubles as the mark that a size was given, so --scale and --size refuse each other
  // in either order instead of the later one winning.
  if (!options.size_from.empty())
    return "the video's size is given by " + std::string(options.size_from) +
           " already: give one of them";
  options.width = width;
  options.height = height;
  // Both callers pass a string literal, so the name stays valid after the call however it is kept.
  options.size_from = option;
  return "";
}

// The readers are lambdas without captures, which lets them sit in a constexpr table; whatever
// they learn has to go into options. The second --shot row has no reader: it only adds help text
// for the end form, which the first row reads.
constexpr OptionRow<CaptureOptions> kRows[] = {
    {"--video", "FILE",
     "the show as a video, through ffmpeg: FILE.mkv is lossless FFV1, FILE.mp4 is H.264 "
     "(yuv420p, faststart) for sharing",
     [](std::string_view value, CaptureOptions& options) {
       if (!EndsWithNoCase(value, ".mkv") && !EndsWithNoCase(value, ".mp4"))
         return RefusedValue(value, "ends neither in .mkv (lossless) nor in .mp4 (H.264)");
       options.video_file = value;
       // Only two endings get past the test above, so false here means .mp4.
       options.video_lossless = EndsWithNoCase(value, ".mkv");
       return std::string();
     }},
    {"--from", "TIME",
     "with --video, the video is a clip from TIME: its first frame is the display at TIME, its "
     "next ones the whole video's, each as far from TIME as it is in the whole video",
     [](std::string_view value, CaptureOptions& options) {
       return ReadTimeOption(value, &options.clip.from);
     }},
    {"--to", "TIME", "the clip (or the video) ends at TIME; end is the show's end",
     [](std::string_view value, CaptureOptions& options) {
       // "end" is the show's end, where the video ends anyway.
       Instant to;
       std::string problem = ReadInstantOption(value, &to);
       // For "end" the field stays unset, so CheckTogether neither counts it as a clip bound nor
       // compares it with --from.
       if (problem.empty() && !to.at_end) options.clip.to = to.time;
       return problem;
     }},
    {"--shot", "TIME:FILE.png",
     "the display at TIME: in graphics an indexed PNG of 320x200 with the video memory's bytes "
     "and the DAC as palette, in text mode an RGB PNG of the 640x400 text screen; may be "
     "repeated",
     [](std::string_view value, CaptureOptions& options) {
       ShotRequest shot;
       if (std::string problem = ParseShot(value, &shot); !problem.empty()) return problem;
       // Two shots may share a time but not a file name; names are compared exactly as typed.
       for (const ShotRequest& earlier : options.shots) {
         if (earlier.file == shot.file)
           return "the file " + Quoted(shot.file) + " is named by two shots";
       }
       options.shots.push_back(std::move(shot));
       return std::string();
     },
     true},
    {"--shot", "end:FILE.png", "the last graphics frame, before the return to text mode", nullptr},
    {"--esc-at", "TIME", "presses Esc at TIME, releases it 0.1 s later",
     [](std::string_view value, CaptureOptions& options) {
       return ReadTimeOption(value, &options.show.esc_at);
     }},
    {"--scale", "N", "the video is 320N x 240N pixels, 1..10 (default 3)",
     [](std::string_view value, CaptureOptions& options) {
       const auto scale = ParseWhole(value, 1, kMaxScale);
       if (!scale)
         return RefusedValue(value, "is not a whole number from 1 to " + std::to_string(kMaxScale));
       const int factor = static_cast<int>(*scale);
       // With N = 3 this is 960 x 720. Both sides are even for every N, so a size from --scale
       // passes the H.264 check in CheckTogether.
       return TakeSize("--scale", kAspectWidth * factor, kAspectHeight * factor, options);
     }},
    {"--size", "WxH",
     "instead of --scale, the video is W x H pixels (e.g. 1920x1080), the picture at 4:3 in the "
     "middle, as large as fits, black around it; at least 320x240, at most 7680 a side, even "
     "sides for .mp4",
     [](std::string_view value, CaptureOptions& options) {
       int width, height;
       if (std::string problem = ReadSizeOption(value, kMaxFrameSide, &width, &height);
           !problem.empty())
         return problem;
       // Width and height are set only once ReadSizeOption has succeeded. The minimum and the even
       // sides are left to CheckTogether, because evenness matters only for .mp4 and --video may
       // come later on the command line.
       return TakeSize("--size", width, height, options);
     }},
    {"--fps", "F",
     "frame n of the video is the display at n / F seconds, as a monitor at F Hz shows it: 60, "
     "50, 29.97, 30000/1001... (default: every display refresh once, 25175000/359200)",
     [](std::string_view value, CaptureOptions& options) {
       FrameRate rate;
       if (const std::string problem = ParseFrameRate(value, &rate); !problem.empty())
         return RefusedValue(value, problem);
       options.fps = rate;
       return std::string();
     }},
    {"--seed", "N",
     "the time of day that seeds the random generator, in hundredths of a second since "
     "midnight, 0..8639999 (default 4320000, noon)",
     [](std::string_view value, CaptureOptions& options) {
       return ReadSeedOption(value, &options.show.seed);
     }},
    {"--pictures", "DIR", kPicturesOptionText,
     [](std::string_view value, CaptureOptions& options) {
       return ReadPicturesOption(value, &options.pictures);
     }},
    {"--quiet", "", "no progress bar on standard error",
     [](std::string_view, CaptureOptions& options) {
       options.quiet = true;
       return std::string();
     }},
};
// The rows' texts say these.
static_assert(kMaxScale == 10 && kDefaultScale == 3 && kMaxFrameSide == 7680);
static_assert(kAspectWidth == 320 && kAspectHeight == 240);
static_assert(kLastHundredthOfDay == 8639999 && kDefaultTimeOfDay == 4320000);

// What depends on more than one option.
std::string CheckTogether(const CaptureOptions& options) {
  const std::string size = std::to_string(options.width) + "x" + std::to_string(options.height);
  const bool clip = options.clip.from || options.clip.to;
  // Only --size can fail here, as the smallest scale, 1, gives exactly 320x240.
  if (options.width < kAspectWidth || options.height < kAspectHeight)
    return "--size: " + size + " is too small for the picture, which needs 320x240";
  // video_lossless is also false when no video was asked for, hence the test for a file name.
  if (!options.video_lossless && !options.video_file.empty() &&
      (options.width % 2 != 0 || options.height % 2 != 0))
    return "--size: H.264 in yuv420p needs even sides, and " + size + " has an odd one";
  if (clip && options.video_file.empty()) return "--from and --to cut the video: give --video too";
  // Without --from the clip starts at 0, so --to 0 is refused, and so is a --to equal to --from.
  if (options.clip.to && *options.clip.to <= options.clip.from.value_or(0))
    return "--to: the clip would end before it begins: --to must be later than --from and 0";
  return "";
}

constexpr ProgramOptions<CaptureOptions> kCommandLine = {"demo-capture", kRows, &CheckTogether};
}  // namespace

std::string ParseShot(std::string_view text, ShotRequest* shot) {
  // The time is the longest part before a colon that is an instant.
  size_t split = std::string_view::npos;
  Instant at;
  // The search goes on after a match, because a time may itself contain colons; a later match
  // replaces an earlier one. Colons in the file name do no harm as long as the text before them is
  // not an instant.
  for (size_t colon = text.find(':'); colon != std::string_view::npos;
       colon = text.find(':', colon + 1)) {
    // A fresh variable for each try keeps a failed parse from disturbing the match already held in
    // at.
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
    // Parsed again only for the reason it fails, which the message quotes after the part before
    // the first colon.
    Instant ignored;
    return Quoted(text.substr(0, colon)) + " " + ParseInstant(text.substr(0, colon), &ignored);
  }
  // For "end:" split is the last position, and the substring is empty rather than out of range.
  const std::string_view file = text.substr(split + 1);
  if (file.empty()) return Quoted(text) + " names no file";
  if (!EndsWithNoCase(file, ".png")) return "the file " + Quoted(file) + " does not end in .png";
  *shot = ShotRequest{at, std::string(text.substr(0, split)), std::string(file)};
  return "";
}

ParsedOptions ParseCaptureOptions(const std::vector<std::string_view>& arguments) {
  return ReadCommandLine(kCommandLine, arguments);
}

const ProgramOptions<CaptureOptions>& CaptureCommandLine() {
  return kCommandLine;
}

// Reads F or N/D into an exact fraction in lowest terms. The returned problem leaves out the
// value, which the --fps reader adds.
std::string ParseFrameRate(std::string_view text, FrameRate* rate) {
  int64_t numerator = 0, denominator = 1;
  if (const size_t slash = text.find('/'); slash != std::string_view::npos) {
    // Both terms start at 1, so the denominator is never zero. A second slash ends up in the lower
    // term and makes it unreadable as a whole number.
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
    // Kept as integers so that no rounding enters: 29.97 has two decimals, giving 29 * 100 + 97 =
    // 2997 over 100.
    denominator = kPowersOfTen[number.decimals];
    numerator = number.whole * denominator + number.fraction;
  }
  // numerator / denominator within [1, 1000], without overflow: the
  // numerator is at most about 10^12 here.
  if (numerator < denominator || numerator > kMaxFramesPerSecond * denominator)
    return "is not from 1 to " + std::to_string(kMaxFramesPerSecond);
  // Both terms are positive by now, so the divisor is at least 1. 25.5 arrives as 255/10 and
  // leaves as 51/2.
  const int64_t common = std::gcd(numerator, denominator);
  *rate = {numerator / common, denominator / common};
  return "";
}
