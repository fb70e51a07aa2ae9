// The real program in its real window from start to end: every screenshot,
// taken at intervals through the whole show, is pixel for pixel the capture's
// display at that instant (same seed), scaled as the window scales it. The
// show's time is counted from the banner's first line; only the
// presentation's latency is allowed for, so a window that stops presenting,
// falls behind the show or shows a frame the capture does not, fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/pc/display_render.h"
#include "tests/platform/host/reference_views.h"
#include "tests/platform/host/x_display.h"
#include "tests/support/build_directory.h"
#include "tests/support/child_process.h"

namespace {
// 4:3, so the picture fills the window; small, so each comparison is quick.
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
constexpr uint32_t kSeed = 3141592;
constexpr auto kShotInterval = std::chrono::milliseconds(1500);
constexpr auto kPatience = std::chrono::seconds(60);
// The show takes about 171 s; a busy machine may stretch it a little.
constexpr auto kShowPatience = std::chrono::seconds(400);
// How long ago the picture on view may have been offered: a present comes
// within a refresh of the host's display, and the X server shows it.
constexpr double kPresentationLatencySeconds = 0.1;
// How far ahead the show may seem: the banner's first line, from which the
// test counts the show's time, reaches the test a moment after it was written.
constexpr double kFirstLineLatencySeconds = 0.05;

struct Shot {
  RgbImage picture;
  double before = 0, after = 0;        // seconds since the first line; the capture came in between
  TimeUnits earliest = 0, latest = 0;  // the show's instants it may show
  bool matched = false;
  TimeUnits nearest_from = 0;  // the view of its span nearest to it, for the message
  double nearest_mean = 1e9;
};

double MeanDifference(const RgbImage& a, const RgbImage& b) {
  if (a.pixels.size() != b.pixels.size()) return 255;
  double total = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i)
    total += std::abs(a.pixels[i] - b.pixels[i]);
  return total / static_cast<double>(a.pixels.size());
}

// Holds each shot against the views of its span, as the reference run plays
// them; returns the matched shots by scene.
std::map<std::string, int> JudgeShots(std::vector<Shot>& shots, const ShowTimeline& timeline) {
  std::map<std::string, int> matched;
  size_t first_open = 0;  // the first shot whose span is not over yet
  PlayReferenceViews(
      [&](TimeUnits from, TimeUnits until, const DisplayState& state) {
        RgbImage expected;
        for (size_t i = first_open; i < shots.size() && shots[i].earliest <= until; ++i) {
          Shot& shot = shots[i];
          if (shot.matched || shot.latest < from) continue;
          if (expected.pixels.empty())
            expected = ExpectedWindow(RenderDisplay(state), kWindowWidth, kWindowHeight);
          if (shot.picture.pixels == expected.pixels) {
            shot.matched = true;
            ++matched[timeline.SceneAt(from)];
            continue;
          }
          const double mean = MeanDifference(shot.picture, expected);
          if (mean < shot.nearest_mean) {
            shot.nearest_mean = mean;
            shot.nearest_from = from;
          }
        }
        while (first_open < shots.size() && shots[first_open].latest < until)
          ++first_open;
      },
      kSeed);
  return matched;
}

double Seconds(TestClock::duration span) {
  return std::chrono::duration<double>(span).count();
}

TEST(WholeShow, EveryScreenshotOfTheWindowIsTheCapturesDisplayAtThatInstant) {
  XvfbServer server(1280, 1024);
  XWindowManager manager(server.Name(), "demo", kWindowWidth, kWindowHeight);
  XClient client(server.Name());
  ChildStart start;
  start.program = (BuildDirectory() / "demo").string();
  start.arguments = {"--seed", std::to_string(kSeed)};
  start.directory = BuildDirectory().string();
  // SDL's own renderer, which takes the picture as the capture scales it.
  start.environment = {{"DISPLAY", server.Name()},
                       {"WAYLAND_DISPLAY", ""},
                       {"SDL_VIDEODRIVER", ""},
                       {"SDL_RENDER_DRIVER", "software"}};
  ChildProcess demo(start);
  const std::optional<MappedWindow> window = manager.WaitForWindow(kPatience);
  ASSERT_TRUE(window) << demo.Errors();
  ASSERT_TRUE(demo.WaitForOutput("\n", kPatience)) << demo.Errors();
  const TestClock::time_point first_line = demo.OutputPieces().front().arrived;

  std::vector<Shot> shots;
  std::optional<int> code;
  const TestClock::time_point give_up = TestClock::now() + kShowPatience;
  // The first shot one interval in: the window may still be taking its size
  // from the window manager at the first line.
  for (TestClock::time_point next = first_line + kShotInterval; TestClock::now() < give_up;
       next += kShotInterval) {
    std::this_thread::sleep_until(next);
    code = demo.WaitForExit(std::chrono::seconds(0));
    if (code) break;
    Shot shot;
    shot.before = Seconds(TestClock::now() - first_line);
    shot.picture = client.Capture(window->id);
    shot.after = Seconds(TestClock::now() - first_line);
    if (shot.picture.width != kWindowWidth || shot.picture.height != kWindowHeight) continue;
    shot.earliest = SecondsToUnits(std::max(shot.before - kPresentationLatencySeconds, 0.0));
    shot.latest = SecondsToUnits(shot.after + kFirstLineLatencySeconds);
    shots.push_back(std::move(shot));
  }
  ASSERT_EQ(code, 0) << demo.Errors();
  const ReferenceRun run =
      PlayReferenceViews([](TimeUnits, TimeUnits, const DisplayState&) {}, kSeed);
  EXPECT_EQ(demo.Output(), run.console);
  const double closing_lag = Seconds(demo.OutputPieces().back().arrived - first_line) -
                             UnitsToSeconds(run.console_end - run.first_console_write);
  RecordProperty("closing_line_lag_ms", static_cast<int>(closing_lag * 1000));

  // The shots went on to the end of the show: the last came within two
  // intervals of it, so every scene longer than that was seen.
  ASSERT_FALSE(shots.empty());
  EXPECT_GE(shots.back().after, UnitsToSeconds(run.end) - 2 * Seconds(kShotInterval));

  std::map<std::string, int> matched = JudgeShots(shots, run.timeline);
  for (const Shot& shot : shots) {
    EXPECT_TRUE(shot.matched) << "the screenshot at " << shot.before << " s of the show ("
                              << run.timeline.SceneAt(SecondsToUnits(shot.before))
                              << ") is none of the show's displays from "
                              << UnitsToSeconds(shot.earliest) << " s to "
                              << UnitsToSeconds(shot.latest) << " s; the nearest, of "
                              << UnitsToSeconds(shot.nearest_from) << " s, is off by "
                              << shot.nearest_mean << " on average";
  }
  std::ostringstream seen;
  for (const auto& [scene, count] : matched)
    seen << " " << scene << ": " << count << ";";
  for (const SceneMark& scene : run.timeline.scenes) {
    EXPECT_GT(matched[scene.name], 0)
        << "no screenshot matched in " << scene.name << ";" << seen.str();
  }
}
}  // namespace
