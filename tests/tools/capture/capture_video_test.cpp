// The video: every display refresh as one frame, at the exact refresh rate,
// at the window's 4:3 aspect and the chosen scale; two captures of the same
// show are the same files byte for byte; an encoder that fails leaves
// nothing written.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/pc/display_render.h"
#include "tests/tools/capture/capture_runner.h"
#include "tests/tools/capture/png_reading.h"
#include "tests/tools/capture/reference_show.h"
#include "tests/tools/capture/user_directory.h"
#include "tests/tools/capture/video_reading.h"

namespace {
// The videos hold the whole show with the wireframe cut short by Esc at its
// first frame: every scene, text mode, graphics and fast changes, in two
// thirds of the time.
constexpr uint32_t kSeed = 1234567;
constexpr TimeUnits kUnitsPerThousandth = kUnitsPerSecond / 1000;

// When Esc goes down: at the wireframe's start, as the backdrop is opened.
long long EscAtThousandths() {
  static const long long esc =
      PlayReferenceShow().OpenedAt("gfxdata\\backdrop.pcx") / kUnitsPerThousandth;
  return esc;
}

// The files of one capture of the cut show: a video, a shot in the banner
// and one in the opener.
std::vector<std::string> CaptureCutShow(const ScratchDirectory& scratch, const std::string& name,
                                        const std::string& ending, const std::string& scale) {
  const std::vector<std::string> files = {
      scratch.File(name + ending), scratch.File(name + "-2.png"), scratch.File(name + "-9.png")};
  const CaptureRun run = RunCapture(
      {"--video", files[0], "--scale", scale, "--seed", std::to_string(kSeed), "--esc-at",
       SecondsText(EscAtThousandths()), "--shot", "2:" + files[1], "--shot", "9:" + files[2]});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::vector<std::string> contents;
  for (const std::string& file : files) {
    contents.push_back(ReadWholeFile(file));
    EXPECT_FALSE(contents.back().empty()) << file;
  }
  return contents;
}

// The cut show played on a virtual machine in the test.
ReferenceShow PlayCutShow(const DisplayObserver& on_refresh) {
  ReferenceSettings settings;
  settings.seed = kSeed;
  settings.esc_at = EscAtThousandths() * kUnitsPerThousandth;
  settings.on_refresh = on_refresh;
  return PlayReferenceShow(settings);
}

void ExpectSameFiles(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i)
    EXPECT_TRUE(a[i] == b[i]) << "output " << i << " differs between two captures";
}

// The refresh rate as ffmpeg's fps filter takes it.
const std::string kRefreshRate =
    std::to_string(kRefreshRateNumerator) + "/" + std::to_string(kRefreshRateDenominator);

TEST(CaptureVideo, TheLosslessVideoHoldsEveryRefreshAndStoresEachChangeOnce) {
  // Every refresh of the cut show as the window shows it at 320 x 240, and
  // how many of them show a display other than the refresh before: another
  // mode, video memory or DAC, or other characters or cursor in text mode.
  std::vector<uint64_t> expected;
  bool graphics_seen = false;
  int64_t changes = 0;
  bool last_was_a_change = false;
  std::unique_ptr<DisplayState> before;
  const ReferenceShow reference = PlayCutShow([&](const DisplayFrame& frame) {
    const DisplayState& now = frame.state;
    graphics_seen |= now.mode == kModeGraphics;
    expected.push_back(FrameDigest(ScaleToAspect(RenderDisplay(now), 320, 240).pixels));
    last_was_a_change =
        !before || before->mode != now.mode ||
        (now.mode == kModeGraphics
             ? std::memcmp(before->video_memory, now.video_memory, sizeof now.video_memory) != 0 ||
                   std::memcmp(before->dac, now.dac, sizeof now.dac) != 0
             : std::memcmp(before->text.chars, now.text.chars, sizeof now.text.chars) != 0 ||
                   before->text.cursor_row != now.text.cursor_row ||
                   before->text.cursor_column != now.text.cursor_column);
    if (last_was_a_change) ++changes;
    before = std::make_unique<DisplayState>(now);
  });
  ASSERT_EQ(reference.exit_code, 0);
  ASSERT_GT(expected.size(), 1000u);
  EXPECT_TRUE(graphics_seen) << "the cut show reaches graphics mode";
  const bool ends_on_a_repeat = !last_was_a_change;

  const ScratchDirectory scratch;
  const auto first = CaptureCutShow(scratch, "first", ".mkv", "1");
  ExpectSameFiles(first, CaptureCutShow(scratch, "second", ".mkv", "1"));

  const std::string video = scratch.File("first.mkv");
  const auto properties = ProbeVideo(video);
  ASSERT_FALSE(properties.empty()) << "ffprobe reads the video";
  EXPECT_EQ(properties.at("codec_name"), "ffv1");
  EXPECT_EQ(properties.at("width"), "320");
  EXPECT_EQ(properties.at("height"), "240");
  // A refresh that repeats the one before is not stored again; the last is,
  // so the video lasts as long as the show.
  EXPECT_EQ(properties.at("nb_read_frames"), std::to_string(changes + (ends_on_a_repeat ? 1 : 0)));
  const std::vector<uint64_t> decoded = DecodedFrameDigests(video, 320, 240, "fps=" + kRefreshRate);
  ASSERT_EQ(decoded.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(decoded[i], expected[i]) << "frame " << i << " is not refresh " << i + 1;
}

TEST(CaptureVideo, TheH264VideoPlaysEveryRefreshAtTheExactRateAndRepeatsByteForByte) {
  const ScratchDirectory scratch;
  const auto first = CaptureCutShow(scratch, "first", ".mp4", "2");
  ExpectSameFiles(first, CaptureCutShow(scratch, "second", ".mp4", "2"));

  const auto properties = ProbeVideo(scratch.File("first.mp4"));
  ASSERT_FALSE(properties.empty()) << "ffprobe reads the video";
  EXPECT_EQ(properties.at("codec_name"), "h264");
  EXPECT_EQ(properties.at("pix_fmt"), "yuv420p");
  EXPECT_EQ(properties.at("width"), "640");
  EXPECT_EQ(properties.at("height"), "480");
  EXPECT_EQ(properties.at("nb_read_frames"), std::to_string(PlayCutShow({}).refreshes));
  // The rate as ffprobe gives it, in lowest terms, is 25175000 / 359200.
  const std::string rate = properties.at("r_frame_rate");
  const size_t slash = rate.find('/');
  ASSERT_NE(slash, std::string::npos) << rate;
  const long long numerator = std::atoll(rate.substr(0, slash).c_str());
  const long long denominator = std::atoll(rate.substr(slash + 1).c_str());
  EXPECT_EQ(numerator * 359200LL, denominator * 25175000LL) << rate;
  // Faststart: the index (moov) before the frames (mdat), for playing while
  // the file is still coming.
  const std::string& file = first[0];
  ASSERT_NE(file.find("mdat"), std::string::npos);
  EXPECT_LT(file.find("moov"), file.find("mdat"));
}

// The picture of a shot as a video frame of width x height shows it: the
// display scaled by the window's rule into `picture`, black around it.
std::vector<uint8_t> FrameOfShot(const PngPicture& shot, int width, int height,
                                 const PictureRect& picture) {
  RgbImage image;
  if (shot.colour_type == PNG_COLOR_TYPE_PALETTE) {
    image.width = shot.width;
    image.height = shot.height;
    for (uint8_t index : shot.pixels)
      image.pixels.insert(image.pixels.end(), shot.palette[index].begin(),
                          shot.palette[index].end());
  } else {
    image = {shot.width, shot.height, shot.pixels};
  }
  const RgbImage scaled = ScaleToAspect(image, picture.width, picture.height);
  std::vector<uint8_t> frame(static_cast<size_t>(width) * height * 3, 0);
  for (int y = 0; y < picture.height; ++y)
    std::copy_n(&scaled.pixels[static_cast<size_t>(y) * picture.width * 3], picture.width * 3,
                &frame[(static_cast<size_t>(picture.y + y) * width + picture.x) * 3]);
  return frame;
}

// Seconds as the command line takes them, nine decimals, rounded up: the
// shot is taken at most a nanosecond after the instant.
std::string NanosecondsText(int64_t numerator, int64_t denominator) {
  const int64_t nanoseconds = (numerator * 1000000000 + denominator - 1) / denominator;
  char text[40];
  std::snprintf(text, sizeof text, "%lld.%09lld", static_cast<long long>(nanoseconds / 1000000000),
                static_cast<long long>(nanoseconds % 1000000000));
  return text;
}

TEST(CaptureVideo, At60FpsFrameNIsTheShotAtNOver60InAWideFrame) {
  // The whole show at 60 frames a second in a 16:9 frame: the 4:3 picture is
  // 480x360 in the middle of 640x360, bars of 80 pixels either side.
  constexpr int kWidth = 640, kHeight = 360;
  const PictureRect picture = {80, 0, 480, 360};
  const ReferenceShow reference = PlayReferenceShow();
  ASSERT_EQ(reference.exit_code, 0);
  // Frames at every n / 60 s the show reaches.
  const int64_t frames = reference.end * 60 / kUnitsPerSecond + 1;
  // In the banner, the opener, the wireframe, a slide, the fire and the last frame.
  const std::vector<int64_t> chosen = {90, 600, 1500, 4000, 7000, frames - 1};

  const ScratchDirectory scratch;
  const std::string video = scratch.File("wide.mkv");
  std::vector<std::string> arguments = {"--quiet",
                                        "--video",
                                        video,
                                        "--fps",
                                        "60",
                                        "--size",
                                        std::to_string(kWidth) + "x" + std::to_string(kHeight)};
  for (int64_t n : chosen)
    arguments.insert(arguments.end(), {"--shot", NanosecondsText(n, 60) + ":" +
                                                     scratch.File(std::to_string(n) + ".png")});
  const CaptureRun run = RunCapture(arguments);
  ASSERT_EQ(run.exit_code, 0) << run.err;

  std::string select = "fps=60,select=";
  for (size_t i = 0; i < chosen.size(); ++i)
    select += (i ? "+" : "") + std::string("eq(n\\,") + std::to_string(chosen[i]) + ")";
  const auto decoded = DecodedFrames(video, kWidth, kHeight, select);
  ASSERT_EQ(decoded.size(), chosen.size());
  for (size_t i = 0; i < chosen.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(chosen[i]));
    const PngPicture shot = ReadPng(scratch.File(std::to_string(chosen[i]) + ".png"));
    ASSERT_TRUE(shot.read);
    EXPECT_TRUE(decoded[i] == FrameOfShot(shot, kWidth, kHeight, picture))
        << "the frame is not the shot in the middle of black bars";
  }
  // Every frame at 60 a second, in H.264 for sharing.
  const std::string shared = scratch.File("shared.mp4");
  ASSERT_EQ(RunCapture({"--quiet", "--video", shared, "--fps", "60", "--scale", "1"}).exit_code, 0);
  const auto properties = ProbeVideo(shared);
  ASSERT_FALSE(properties.empty());
  EXPECT_EQ(properties.at("nb_read_frames"), std::to_string(frames));
  EXPECT_EQ(properties.at("r_frame_rate"), "60/1");
}

// A stand-in for ffmpeg (`script`, in sh) making `video`: the capture plays
// the show, then fails with one line that says `said` and names the video,
// and leaves nothing behind, hidden or not.
void ExpectTheEncoderReportedAndNothingWritten(const std::string& script, const char* video_name,
                                               const std::string& said) {
  SCOPED_TRACE(script + " " + video_name);
  const ScratchDirectory scratch;
  const std::string bin = scratch.File("bin");
  std::filesystem::create_directory(bin);
  std::ofstream(bin + "/ffmpeg") << "#!/bin/sh\n" << script << "\n";
  std::filesystem::permissions(bin + "/ffmpeg", std::filesystem::perms::owner_all);
  const std::string video = scratch.File(video_name);
  // One small frame a second: what is tested is the encoder's end.
  const CaptureRun run = RunCapture(
      {"--video", video, "--scale", "1", "--fps", "1", "--shot", "2:" + scratch.File("two.png")},
      bin + ":/usr/bin:/bin");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.out, "") << "the show played";
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  EXPECT_NE(lines[0].find(said), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(video), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("nothing was written"), std::string::npos) << lines[0];
  EXPECT_FALSE(std::filesystem::exists(scratch.File("two.png")));
  EXPECT_FALSE(std::filesystem::exists(video));
  EXPECT_EQ(Listing(scratch.Path()), std::set<std::string>{"bin"}) << "nothing hidden is left";
}

constexpr const char* kEncoderFailed = "ffmpeg failed with exit code 3";

// A stand-in for ffmpeg and what the capture must say of it; `wraps_ffmpeg`
// runs the real ffmpeg after `script` (which then fails only in one step).
struct EncoderFailure {
  const char* name;
  std::string script;
  const char* video;
  std::string said;
  bool wraps_ffmpeg = false;
};
void PrintTo(const EncoderFailure& failure, std::ostream* out) {
  *out << failure.name;
}

// Each case a test of its own: under the sanitizers each plays the whole
// show, and ctest runs them side by side.
class CaptureEncoderFailure : public ::testing::TestWithParam<EncoderFailure> {};

TEST_P(CaptureEncoderFailure, IsReportedAfterTheShowAndNothingIsWritten) {
  const EncoderFailure& failure = GetParam();
  std::string script = failure.script;
  if (failure.wraps_ffmpeg) {
    const std::string ffmpeg = ProgramOnPath("ffmpeg");
    if (ffmpeg.empty()) GTEST_SKIP() << "no ffmpeg";
    script += "\nexec '" + ffmpeg + "' \"$@\"";
  }
  ExpectTheEncoderReportedAndNothingWritten(script, failure.video, failure.said);
}

INSTANTIATE_TEST_SUITE_P(Encoders, CaptureEncoderFailure,
                         ::testing::Values(
                             // One that quits at once, one that takes every frame and then fails,
                             // for the lossless video's parts and the H.264 video.
                             EncoderFailure{"QuitsAtOnce", "exit 3", "show.mkv", kEncoderFailed},
                             EncoderFailure{"FailsAfterTheLosslessFrames", "cat >/dev/null; exit 3",
                                            "show.mkv", kEncoderFailed},
                             EncoderFailure{"FailsAfterTheH264Frames", "cat >/dev/null; exit 3",
                                            "show.mp4", kEncoderFailed},
                             // One that stops taking frames and says it succeeded, and the real
                             // ffmpeg failing only where it joins the lossless video's parts.
                             EncoderFailure{"StopsTakingFrames", "head -c 1000 >/dev/null; exit 0",
                                            "show.mp4", "ffmpeg stopped taking frames"},
                             EncoderFailure{"FailsToJoinTheParts",
                                            "case \"$*\" in *concat*) exit 3;; esac", "show.mkv",
                                            kEncoderFailed, true}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
