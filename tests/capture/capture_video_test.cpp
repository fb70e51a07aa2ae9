// The video: every display refresh as one frame, at the exact refresh rate,
// at the window's 4:3 aspect and the chosen scale; and two captures of the
// same show are the same files byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/display_render.h"
#include "tests/capture/capture_runner.h"
#include "tests/capture/reference_show.h"
#include "tests/capture/video_reading.h"

namespace {
// The videos hold a short show: one whose gfxdata/ has only the opener and the
// splash, so it plays the banner, the opener's hold and the splash's dissolve
// (text mode, graphics and fast changes), and ends with runtime error 2 when
// it looks for the backdrop. It is the real show up to there.
constexpr int kShortShowExitCode = 2;
constexpr uint32_t kSeed = 1234567;

class ShortShow {
 public:
  ShortShow() {
    std::filesystem::create_directory(scratch_.File("gfxdata"));
    for (const char* picture : {"opener.pcx", "splash.pcx"}) {
      std::filesystem::copy_file(BuildDirectory() / "gfxdata" / picture,
                                 scratch_.File("gfxdata/") + picture);
    }
  }
  std::string Directory() const { return scratch_.File(""); }

 private:
  ScratchDirectory scratch_;
};

// The files of one capture of the short show: a video, a shot in the banner
// and one in the opener.
std::vector<std::string> CaptureShortShow(const ScratchDirectory& scratch, const std::string& name,
                                          const std::string& ending, const std::string& scale) {
  const ShortShow show;
  const std::vector<std::string> files = {
      scratch.File(name + ending), scratch.File(name + "-2.png"), scratch.File(name + "-9.png")};
  const CaptureRun run =
      RunCapture({"--video", files[0], "--scale", scale, "--seed", std::to_string(kSeed), "--shot",
                  "2:" + files[1], "--shot", "9:" + files[2]},
                 "", show.Directory());
  EXPECT_EQ(run.exit_code, kShortShowExitCode) << run.err;
  EXPECT_NE(run.err.find("Runtime error 2 at LoadPcx gfxdata\\backdrop.pcx."), std::string::npos)
      << run.err;
  std::vector<std::string> contents;
  for (const std::string& file : files) {
    contents.push_back(ReadWholeFile(file));
    EXPECT_FALSE(contents.back().empty()) << file;
  }
  return contents;
}

// The short show played on a virtual machine in the test.
ReferenceShow PlayShortShow(const DisplayObserver& on_refresh) {
  const ShortShow show;
  ReferenceSettings settings;
  settings.seed = kSeed;
  settings.directory = show.Directory();
  settings.on_refresh = on_refresh;
  return PlayReferenceShow(settings);
}

void ExpectSameFiles(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i)
    EXPECT_TRUE(a[i] == b[i]) << "output " << i << " differs between two captures";
}

TEST(CaptureVideo, TheLosslessVideoHoldsEveryRefreshOnceAndRepeatsByteForByte) {
  // Every refresh of the short show as the window shows it at 320 x 240.
  std::vector<uint64_t> expected;
  bool graphics_seen = false;
  const ReferenceShow reference = PlayShortShow([&](const DisplayFrame& frame) {
    graphics_seen |= frame.state.mode == kModeGraphics;
    expected.push_back(FrameDigest(ScaleToAspect(RenderDisplay(frame.state), 320, 240).pixels));
  });
  ASSERT_EQ(reference.exit_code, kShortShowExitCode);
  ASSERT_GT(expected.size(), 1000u);
  EXPECT_TRUE(graphics_seen) << "the short show reaches graphics mode";

  const ScratchDirectory scratch;
  const auto first = CaptureShortShow(scratch, "first", ".mkv", "1");
  ExpectSameFiles(first, CaptureShortShow(scratch, "second", ".mkv", "1"));

  const std::string video = scratch.File("first.mkv");
  const auto properties = ProbeVideo(video);
  ASSERT_FALSE(properties.empty()) << "ffprobe reads the video";
  EXPECT_EQ(properties.at("codec_name"), "ffv1");
  EXPECT_EQ(properties.at("width"), "320");
  EXPECT_EQ(properties.at("height"), "240");
  const std::vector<uint64_t> decoded = DecodedFrameDigests(video, 320, 240);
  ASSERT_EQ(decoded.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(decoded[i], expected[i]) << "frame " << i << " is not refresh " << i + 1;
}

TEST(CaptureVideo, TheH264VideoPlaysAtTheExactRefreshRateAndRepeatsByteForByte) {
  const ScratchDirectory scratch;
  const auto first = CaptureShortShow(scratch, "first", ".mp4", "2");
  ExpectSameFiles(first, CaptureShortShow(scratch, "second", ".mp4", "2"));

  const auto properties = ProbeVideo(scratch.File("first.mp4"));
  ASSERT_FALSE(properties.empty()) << "ffprobe reads the video";
  EXPECT_EQ(properties.at("codec_name"), "h264");
  EXPECT_EQ(properties.at("pix_fmt"), "yuv420p");
  EXPECT_EQ(properties.at("width"), "640");
  EXPECT_EQ(properties.at("height"), "480");
  EXPECT_EQ(properties.at("nb_read_frames"), std::to_string(PlayShortShow({}).refreshes));
  // The rate as ffprobe gives it, in lowest terms, is 25175000 / 359200.
  const std::string rate = properties.at("r_frame_rate");
  const size_t slash = rate.find('/');
  ASSERT_NE(slash, std::string::npos) << rate;
  const long long numerator = std::atoll(rate.substr(0, slash).c_str());
  const long long denominator = std::atoll(rate.substr(slash + 1).c_str());
  EXPECT_EQ(numerator * 359200LL, denominator * 25175000LL) << rate;
}
TEST(CaptureVideo, AnEncoderThatFailsIsReportedAfterTheShowWithACodeOtherThanZero) {
  // Stand-ins for ffmpeg: one that quits at once, one that takes every frame
  // and then fails.
  const char* encoders[] = {"exit 3", "cat >/dev/null; exit 3"};
  for (const char* script : encoders) {
    SCOPED_TRACE(script);
    const ScratchDirectory scratch;
    const std::string bin = scratch.File("bin");
    std::filesystem::create_directory(bin);
    std::ofstream(bin + "/ffmpeg") << "#!/bin/sh\n" << script << "\n";
    std::filesystem::permissions(bin + "/ffmpeg", std::filesystem::perms::owner_all);
    const std::string video = scratch.File("show.mkv");
    const ShortShow show;
    const CaptureRun run = RunCapture({"--video", video, "--shot", "2:" + scratch.File("two.png")},
                                      bin + ":/usr/bin:/bin", show.Directory());
    EXPECT_NE(run.exit_code, 0);
    EXPECT_NE(run.out, "") << "the show played";
    // The show's own error line, then the encoder's.
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_EQ(lines.size(), 2u) << run.err;
    EXPECT_NE(lines[1].find("ffmpeg failed with exit code 3"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(video), std::string::npos) << lines[1];
    EXPECT_FALSE(ReadWholeFile(scratch.File("two.png")).empty()) << "the shots are still written";
  }
}
}  // namespace
