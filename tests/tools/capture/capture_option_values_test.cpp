// What the command line means: each accepted form read into the values the
// capture uses, and the forms refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/capture/capture_options.h"

namespace {
// numerator / denominator seconds in time units, rounded down.
TimeUnits Seconds(int64_t numerator, int64_t denominator = 1) {
  // The product is formed in 128 bits and divided last, so 121/4 keeps its quarter second instead
  // of being cut to 30.
  return static_cast<TimeUnits>(static_cast<__int128>(numerator) * kUnitsPerSecond / denominator);
}

ParsedOptions Parse(const std::vector<std::string>& arguments) {
  // The views borrow the caller's strings, which stay alive through the parse.
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  return ParseCaptureOptions(views);
}

TEST(CaptureOptionValues, AShotsTimeIsTheLongestPartBeforeAColonThatIsATime) {
  struct Case {
    const char* text;
    bool at_end;
    TimeUnits time;
    const char* file;
  };
  // In "1:23.5:x.png" both "1" and "1:23.5" are times; the longer wins, giving 83.5 s, written
  // 835/10. In "1:60:x.png" the seconds may not reach 60, so the time falls back to "1" and the
  // file becomes "60:x.png".
  const Case cases[] = {
      {"12:a.png", false, Seconds(12), "a.png"},
      {"12:a:b.png", false, Seconds(12), "a:b.png"},
      {"1:23.5:x.png", false, Seconds(835, 10), "x.png"},
      {"1:23:x.png", false, Seconds(83), "x.png"},
      {"1:./23:x.png", false, Seconds(1), "./23:x.png"},
      {"1:60:x.png", false, Seconds(1), "60:x.png"},
      // 61:00 is past the hour, so it is no time.
      {"61:00:x.png", false, Seconds(61), "00:x.png"},
      {"0:00:00:x.png", false, 0, "00:x.png"},
      {"1m5s:x.png", false, Seconds(65), "x.png"},
      {".5:x.png", false, Seconds(1, 2), "x.png"},
      {"12.:x.PNG", false, Seconds(12), "x.PNG"},
      {"end:x.png", true, 0, "x.png"},
      {"end:1:x.png", true, 0, "1:x.png"},
      {"3600:/dir/x.png", false, Seconds(3600), "/dir/x.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ShotRequest shot;
    ASSERT_EQ(ParseShot(c.text, &shot), "");
    EXPECT_EQ(shot.at.at_end, c.at_end);
    // The zero in the rows for "end" only fills the field; no time is compared for them.
    if (!c.at_end) {
      EXPECT_EQ(shot.at.time, c.time);
    }
    EXPECT_EQ(shot.file, c.file);
    EXPECT_EQ(shot.text + ":" + shot.file, c.text) << "the time as written, for messages";
  }
}

TEST(CaptureOptionValues, AShotWithoutATimeOrAPngIsRefusedWithItsReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // Decimals are counted as written: "1.1234567890" has ten, so its trailing zero is enough to
  // refuse it. Only the last ending of a file name counts, as "x.png.jpg" shows.
  const Case cases[] = {
      {"x.png", "is not TIME:FILE.png"},
      {":x.png", "\"\" is not a time"},
      {"soon:x.png", "\"soon\" is not a time"},
      {"-1:x.png", "\"-1\" is negative"},
      {"3601:x.png", "\"3601\" is past the one-hour limit"},
      {"1.1234567890:x.png", "more than nine decimals"},
      {"12:", "names no file"},
      {"end:", "names no file"},
      {"12:x.jpg", "\"x.jpg\" does not end in .png"},
      {"12:x.png.jpg", "does not end in .png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ShotRequest shot;
    const std::string problem = ParseShot(c.text, &shot);
    // Each reason is a fragment, so the wording around it may change without breaking the test.
    EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
  }
}

TEST(CaptureOptionValues, InstantsAndRatesAreReadInEveryForm) {
  struct Case {
    std::vector<std::string> arguments;
    // An empty optional is an expectation too: the option must stay unset when it is not given,
    // and "--to end" also leaves `to` unset.
    std::optional<TimeUnits> esc_at, from, to;
    std::optional<FrameRate> fps;
  };
  // Rates are expected as fractions in lowest terms: 29.970 is 29970/1000, reduced to 2997/100,
  // and 120/2 becomes 60/1. Nine decimals still fit exactly, as 1000000001/1000000000.
  const Case cases[] = {
      {{"--esc-at", "1m"}, Seconds(60), {}, {}, {}},
      {{"--esc-at=0:30.25"}, Seconds(121, 4), {}, {}, {}},
      {{"--esc-at", "3600"}, Seconds(3600), {}, {}, {}},
      {{"--video", "v.mkv", "--from", "1:00", "--to", "end"}, {}, Seconds(60), {}, {}},
      {{"--video=v.mp4", "--to=90s"}, {}, {}, Seconds(90), {}},
      {{"--video", "v.mkv", "--from", "0", "--to", "0.000000001"},
       {},
       0,
       Seconds(1, 1000000000),
       {}},
      {{"--fps", "5."}, {}, {}, {}, FrameRate{5, 1}},
      {{"--fps", "29.970"}, {}, {}, {}, FrameRate{2997, 100}},
      {{"--fps", "30000/1001"}, {}, {}, {}, FrameRate{30000, 1001}},
      {{"--fps", "1000"}, {}, {}, {}, FrameRate{1000, 1}},
      {{"--fps", "1.000000001"}, {}, {}, {}, FrameRate{1000000001, 1000000000}},
      {{"--fps", "120/2"}, {}, {}, {}, FrameRate{60, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments.back());
    const ParsedOptions parsed = Parse(c.arguments);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.show.esc_at, c.esc_at);
    EXPECT_EQ(parsed.options.clip.from, c.from);
    EXPECT_EQ(parsed.options.clip.to, c.to);
    // Stops the test on a mismatch, because the lines below dereference the parsed rate whenever
    // one is expected.
    ASSERT_EQ(parsed.options.fps.has_value(), c.fps.has_value());
    if (c.fps) {
      EXPECT_EQ(parsed.options.fps->numerator, c.fps->numerator);
      EXPECT_EQ(parsed.options.fps->denominator, c.fps->denominator);
    }
  }
  // The largest frames either way.
  const ParsedOptions tall = Parse({"--size", "320x7680"});
  ASSERT_EQ(tall.error, "");
  // The sides differ, so reading width and height in the wrong order would fail here.
  EXPECT_EQ(tall.options.width, 320);
  EXPECT_EQ(tall.options.height, 7680);
}
}  // namespace
