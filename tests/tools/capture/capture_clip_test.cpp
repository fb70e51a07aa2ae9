// A clip (--from, --to) is the whole video cut: its first frame is the
// display at --from, its next frames those the whole video shows one frame
// after another from there, and it ends before --to; in both kinds of video.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/pc/display_render.h"
#include "tests/tools/capture/capture_runner.h"
#include "tests/tools/capture/reference_show.h"
#include "tests/tools/capture/video_reading.h"

namespace {
constexpr int kWidth = 320, kHeight = 240;
constexpr TimeUnits kUnitsPerThousandth = kUnitsPerSecond / 1000;
// The clips lie in the wireframe, which changes at every refresh.
constexpr long long kFromThousandths = 50345;  // 50.345 s
constexpr long long kToThousandths = 51500;
// The clip's instants written as a viewer would: m:ss with a fraction.
const std::vector<std::string> kClip = {"--from", "0:50.345", "--to", "51.5s"};

std::vector<uint8_t> Frame(const DisplayState& display) {
  return ScaleToAspect(RenderDisplay(display), kWidth, kHeight).pixels;
}

// The mean difference of two frames' bytes, 0 to 255.
double MeanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i)
    sum += std::abs(a[i] - b[i]);
  return sum / static_cast<double>(a.size());
}

// The clip's frames as the show gives them, played in the test: the display
// at --from, then frame j of the whole video that begins at or before --from
// and j frames on, for as long as j frames stay short of the clip's length.
// `instant(n)` is the instant of the whole video's frame n, and with
// `refreshes` the frames are the refreshes (frame n is refresh n + 1).
std::vector<std::vector<uint8_t>> ExpectedClip(int64_t frames_a_second_numerator,
                                               int64_t frames_a_second_denominator,
                                               bool refreshes) {
  const TimeUnits from = kFromThousandths * kUnitsPerThousandth;
  const TimeUnits length = (kToThousandths - kFromThousandths) * kUnitsPerThousandth;
  auto instant = [&](int64_t n) {
    return static_cast<TimeUnits>(static_cast<__int128>(n) * kUnitsPerSecond *
                                  frames_a_second_denominator / frames_a_second_numerator);
  };
  int64_t first = 0;
  while (instant(first + 1) <= from)
    ++first;
  int64_t count = 0;
  while (instant(count) < length)
    ++count;
  ReferenceSettings settings;
  settings.probe_times = {from};
  std::vector<std::vector<uint8_t>> frames(static_cast<size_t>(count));
  if (refreshes) {
    settings.on_refresh = [&](const DisplayFrame& frame) {
      const int64_t j = frame.refresh - 1 - first;
      if (j >= 1 && j < count) frames[static_cast<size_t>(j)] = Frame(frame.state);
    };
  } else {
    for (int64_t j = 1; j < count; ++j)
      settings.probe_times.push_back(instant(first + j));
  }
  const ReferenceShow show = PlayReferenceShow(settings);
  EXPECT_EQ(show.exit_code, 0);
  for (size_t i = 0; i < show.at.size(); ++i) {
    EXPECT_TRUE(show.at[i]) << "probe " << i;
    if (show.at[i]) frames[i] = Frame(*show.at[i]);
  }
  return frames;
}

TEST(CaptureClip, ALosslessClipOfEveryRefreshIsTheWholeVideoCut) {
  if (ProgramOnPath("ffmpeg").empty()) GTEST_SKIP() << "no ffmpeg";
  const std::vector<std::vector<uint8_t>> expected =
      ExpectedClip(kRefreshRateNumerator, kRefreshRateDenominator, true);
  ASSERT_GT(expected.size(), 60u);
  const ScratchDirectory scratch;
  const std::string clip = scratch.File("clip.mkv");
  std::vector<std::string> arguments = {"--quiet", "--scale", "1", "--video", clip};
  arguments.insert(arguments.end(), kClip.begin(), kClip.end());
  const CaptureRun run = RunCapture(arguments);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string rate =
      std::to_string(kRefreshRateNumerator) + "/" + std::to_string(kRefreshRateDenominator);
  const auto decoded = DecodedFrames(clip, kWidth, kHeight, "fps=" + rate);
  ASSERT_EQ(decoded.size(), expected.size());
  for (size_t j = 0; j < expected.size(); ++j)
    ASSERT_TRUE(decoded[j] == expected[j]) << "frame " << j;
  // The display at --from is not the whole video's frame on view then.
  EXPECT_FALSE(expected[0] == expected[1]);
}

TEST(CaptureClip, AClipAtARateOfItsOwnIsTheWholeVideoCutInBothKinds) {
  if (ProgramOnPath("ffmpeg").empty()) GTEST_SKIP() << "no ffmpeg";
  // At 20 frames a second, --from falls between two of the whole video's frames.
  const std::vector<std::vector<uint8_t>> expected = ExpectedClip(20, 1, false);
  ASSERT_EQ(expected.size(), 24u) << "1.155 s at 20 frames a second";
  const ScratchDirectory scratch;
  for (const char* kind : {".mkv", ".mp4"}) {
    SCOPED_TRACE(kind);
    const std::string clip = scratch.File(std::string("clip") + kind);
    std::vector<std::string> arguments = {"--quiet", "--scale", "1", "--fps",
                                          "20",      "--video", clip};
    arguments.insert(arguments.end(), kClip.begin(), kClip.end());
    const CaptureRun run = RunCapture(arguments);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto decoded = DecodedFrames(clip, kWidth, kHeight, "fps=20");
    ASSERT_EQ(decoded.size(), expected.size());
    for (size_t j = 0; j < expected.size(); ++j) {
      if (std::string(kind) == ".mkv") {
        EXPECT_TRUE(decoded[j] == expected[j]) << "frame " << j;
        continue;
      }
      // H.264 keeps each frame near its own picture, nearer than to the
      // pictures either side of it.
      const double own = MeanDifference(decoded[j], expected[j]);
      EXPECT_LT(own, 3.0) << "frame " << j;
      for (size_t other : {j - 1, j + 1}) {
        if (other < expected.size() && expected[other] != expected[j]) {
          EXPECT_LT(own, MeanDifference(decoded[j], expected[other])) << "frame " << j;
        }
      }
    }
  }
}
}  // namespace
