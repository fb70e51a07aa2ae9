// The real program in its real window from start to end: screenshots taken at
// intervals through the whole show each hold what the virtual machine's
// display showed at about the same instant of the show, counted from the
// banner's first line on both, so a window that stops presenting, or falls
// behind the show, fails. The still pictures, dissolves, prompt and fades
// must match a view of their span within the filter's tolerance; frames of
// the wireframe and the fires, where the host may draw a frame more or less
// before a tick, must be nearer to a view of their span than to any earlier.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/pc/display_render.h"
#include "platform/pc/time_of_day.h"
#include "tests/support/build_directory.h"
#include "tests/support/child_process.h"
#include "tests/platform/host/reference_views.h"
#include "tests/platform/host/x_display.h"

namespace {
// 4:3, so the picture fills the window; small, so each comparison is quick.
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
constexpr auto kShotInterval = std::chrono::milliseconds(1500);
constexpr auto kPatience = std::chrono::seconds(60);
// The show takes about 171 s; a busy machine may stretch it a little.
constexpr auto kShowPatience = std::chrono::seconds(400);
// How far behind the virtual machine's schedule the window may be: the show
// on the host computes in real time (on the virtual machine computing costs
// nothing), a present follows its copy by up to a refresh, and on a machine
// busy with other work the show's thread may be kept waiting now and then, a
// lateness that its delays carry on (1.6 s seen with the processor
// overloaded). A window that stopped presenting falls further behind with
// every shot and fails once the scene moves on.
constexpr double kLagAllowanceSeconds = 4;
// How far ahead it may seem: the banner's first line, from which the test
// counts the show's time, may reach the test's reader late.
constexpr double kLeadAllowanceSeconds = 0.5;
// The wireframe and the fires draw as many frames as fit before a tick, so
// the host may draw a frame more or fewer than the virtual machine, and from
// there its trails and flames differ a little; the first fire's flames come
// from a seed that is the time of day. There a screenshot must be nearer to a
// view of its span than to any view in the seconds before it, and within a
// mean difference that a fire from another seed (about 9) or a blank window
// does not reach; the host's own frames have come within 2.1.
constexpr double kStaleLookbackSeconds = 4;
constexpr double kRacedMostMean = 5.0;
constexpr int kCoarseStep = 4;  // every 4th pixel of every 4th row

struct Shot {
  RgbImage picture;
  double before = 0, after = 0;        // seconds since the first line; the capture came in between
  TimeUnits earliest = 0, latest = 0;  // the show's instants it may show
  bool raced = false;                  // taken in the wireframe or the fires
  bool matched = false;
  TimeUnits matched_from = 0;
  double best_in_span = 1e9, best_before = 1e9;  // coarse mean differences
  TimeUnits best_in_span_from = 0, best_before_from = 0;
};

struct View {
  TimeUnits from, until;
  std::unique_ptr<DisplayState> state;
  RgbImage expected;  // the window's picture of it, made when first needed
};

double CoarseMeanDifference(const RgbImage& a, const RgbImage& b) {
  int64_t total = 0, count = 0;
  for (int y = kCoarseStep / 2; y < a.height; y += kCoarseStep) {
    for (int x = kCoarseStep / 2; x < a.width; x += kCoarseStep) {
      const size_t at = (static_cast<size_t>(y) * a.width + x) * 3;
      for (int c = 0; c < 3; ++c)
        total += std::abs(a.pixels[at + c] - b.pixels[at + c]);
      count += 3;
    }
  }
  return static_cast<double>(total) / static_cast<double>(count);
}

void Judge(Shot& shot, std::deque<View>& views) {
  const TimeUnits lookback_from =
      shot.earliest - std::min(shot.earliest, SecondsToUnits(kStaleLookbackSeconds));
  for (auto view = views.rbegin(); view != views.rend(); ++view) {
    if (view->from > shot.latest || view->until < lookback_from) continue;
    const bool in_span = view->until >= shot.earliest;
    if (!shot.raced && !in_span) continue;
    if (view->expected.pixels.empty())
      view->expected = ExpectedWindow(RenderDisplay(*view->state), kWindowWidth, kWindowHeight);
    const double coarse = CoarseMeanDifference(shot.picture, view->expected);
    if (in_span && coarse < shot.best_in_span) {
      shot.best_in_span = coarse;
      shot.best_in_span_from = view->from;
    }
    if (!in_span && coarse < shot.best_before) {
      shot.best_before = coarse;
      shot.best_before_from = view->from;
    }
    if (in_span && !shot.matched && !shot.raced && coarse < 1 &&
        Matches(Compare(shot.picture, view->expected))) {
      shot.matched = true;
      shot.matched_from = view->from;
    }
  }
  if (shot.raced && shot.best_in_span <= shot.best_before && shot.best_in_span < kRacedMostMean) {
    shot.matched = true;
    shot.matched_from = shot.best_in_span_from;
  }
}

// The scene at `time`, by the picture the show opened last before it.
std::string SceneAt(TimeUnits time, const ReferenceRun& run) {
  std::string scene = "the banner";
  int backdrops = 0;
  for (size_t i = 0; i < run.files.size() && run.file_times[i] <= time; ++i) {
    const std::string& file = run.files[i];
    if (file.find("backdrop") != std::string::npos) {
      const char* const kBackdropScenes[] = {"the wireframe", "the fires", "the credits text"};
      scene = kBackdropScenes[std::min(backdrops++, 2)];
    } else if (file.find("slide8") != std::string::npos) {
      scene = "the last slide and the prompt";
    } else if (file.find("slide") != std::string::npos) {
      scene = "the slideshow";
    } else if (file.find("ending") != std::string::npos) {
      scene = "the credits pictures";
    } else {
      scene = "the title pictures";
    }
  }
  return scene;
}

bool IsRaced(const std::string& scene) {
  return scene == "the wireframe" || scene == "the fires";
}

double Seconds(TestClock::duration span) {
  return std::chrono::duration<double>(span).count();
}

// Judges every shot against the show on the virtual machine; returns the
// number of shots that matched, by scene.
std::map<std::string, int> JudgeShots(std::vector<Shot>& shots, const ReferenceRun& run,
                                      uint32_t time_of_day) {
  for (Shot& shot : shots) {
    const double earliest = shot.before - kLagAllowanceSeconds;
    const double latest = shot.after + kLeadAllowanceSeconds;
    shot.earliest = run.first_console_write + SecondsToUnits(std::max(earliest, 0.0));
    shot.latest = run.first_console_write + SecondsToUnits(std::max(latest, 0.0));
    shot.raced = IsRaced(SceneAt(SecondsToUnits(shot.before), run)) ||
                 IsRaced(SceneAt(shot.latest, run)) || IsRaced(SceneAt(shot.earliest, run));
  }
  std::deque<View> views;
  size_t judged = 0;
  const auto still_needed = [&](const View& view) {
    return judged >= shots.size() ||
           view.until + SecondsToUnits(kStaleLookbackSeconds) >= shots[judged].earliest;
  };
  PlayReferenceViews(
      [&](TimeUnits from, TimeUnits until, const DisplayState& state) {
        auto copy = std::make_unique<DisplayState>();
        std::memcpy(copy.get(), &state, sizeof(DisplayState));
        views.push_back({from, until, std::move(copy), {}});
        for (; judged < shots.size() && shots[judged].latest <= until; ++judged)
          Judge(shots[judged], views);
        while (!views.empty() && !still_needed(views.front()))
          views.pop_front();
      },
      time_of_day);
  for (; judged < shots.size(); ++judged)
    Judge(shots[judged], views);
  std::map<std::string, int> matched;
  for (const Shot& shot : shots) {
    if (shot.matched) ++matched[SceneAt(shot.matched_from, run)];
  }
  return matched;
}

// How far behind the shot the seed search looks: as far as the lag allowed.
constexpr double kSeedSearchLagSeconds = kLagAllowanceSeconds;
// The shot it holds against the virtual machine's fire: one a moment into it.
constexpr double kSeedShotIntoTheFireSeconds = 1.0;
constexpr double kSeedMatchMean = 1.5;

// The time of day the host seeded its first fire with: the one, of those the
// clock can have shown then (from `guess` on), whose flames `shot` holds.
std::optional<uint32_t> FindFireSeed(const Shot& shot, uint32_t guess) {
  const TimeUnits from = SecondsToUnits(std::max(shot.before - kSeedSearchLagSeconds, 0.0));
  const TimeUnits until = SecondsToUnits(shot.after + kLeadAllowanceSeconds);
  const int latest_offset = static_cast<int>(kLagAllowanceSeconds * 100);
  for (int offset = -10; offset <= latest_offset; ++offset) {
    const uint32_t seed = guess + offset;
    double best = 1e9;
    PlayReferenceViews(
        [&](TimeUnits came, TimeUnits went, const DisplayState& state) {
          if (went < from || came > until) return;
          const RgbImage expected =
              ExpectedWindow(RenderDisplay(state), kWindowWidth, kWindowHeight);
          best = std::min(best, CoarseMeanDifference(shot.picture, expected));
        },
        seed, until);
    if (best < kSeedMatchMean) return seed;
  }
  return std::nullopt;
}

TEST(WholeShow, EveryScreenshotOfTheWindowHoldsWhatTheShowShowsAtThatInstant) {
  XvfbServer server(1280, 1024);
  XWindowManager manager(server.Name(), "demo", kWindowWidth, kWindowHeight);
  XClient client(server.Name());
  ChildProcess demo((BuildDirectory() / "demo").string(), {{"DISPLAY", server.Name()},
                                                 {"WAYLAND_DISPLAY", ""},
                                                 {"SDL_VIDEODRIVER", ""},
                                                 {"SDL_RENDER_DRIVER", ""}});
  const std::optional<MappedWindow> window = manager.WaitForWindow(kPatience);
  ASSERT_TRUE(window) << demo.Errors();
  // The show's time is counted from its first line on both machines.
  ASSERT_TRUE(demo.WaitForOutput("\n", kPatience)) << demo.Errors();
  const TestClock::time_point first_line = demo.OutputPieces().front().arrived;
  const std::chrono::system_clock::time_point first_line_on_the_wall =
      std::chrono::system_clock::now() -
      std::chrono::duration_cast<std::chrono::system_clock::duration>(TestClock::now() -
                                                                      first_line);

  std::vector<Shot> shots;
  std::optional<int> code;
  const TestClock::time_point give_up = TestClock::now() + kShowPatience;
  for (TestClock::time_point next = TestClock::now(); TestClock::now() < give_up;
       next += kShotInterval) {
    std::this_thread::sleep_until(next);
    code = demo.WaitForExit(std::chrono::seconds(0));
    if (code) break;
    Shot shot;
    shot.before = Seconds(TestClock::now() - first_line);
    shot.picture = client.Capture(window->id);
    shot.after = Seconds(TestClock::now() - first_line);
    if (shot.picture.width == kWindowWidth && shot.picture.height == kWindowHeight)
      shots.push_back(std::move(shot));
  }
  ASSERT_EQ(code, 0) << demo.Errors();
  const ReferenceRun run = PlayReferenceViews([](TimeUnits, TimeUnits, const DisplayState&) {});
  EXPECT_EQ(demo.Output(), run.console);
  const double closing_lag = Seconds(demo.OutputPieces().back().arrived - first_line) -
                             UnitsToSeconds(run.console_end - run.first_console_write);
  RecordProperty("closing_line_lag_ms", static_cast<int>(closing_lag * 1000));

  // The shots went on to the end of the show: the last came within two
  // intervals of it, so every scene longer than that was seen.
  ASSERT_FALSE(shots.empty());
  EXPECT_GE(shots.back().after, UnitsToSeconds(run.end) - 2 * Seconds(kShotInterval));

  // The first fire on the host burns from its own seed: found from a shot a
  // moment into the fire, the virtual machine's fire is played from it.
  uint32_t seed = kDefaultTimeOfDay;
  const std::vector<TimeUnits> backdrops = [&] {
    std::vector<TimeUnits> times;
    for (size_t i = 0; i < run.files.size(); ++i) {
      if (run.files[i].find("backdrop") != std::string::npos) times.push_back(run.file_times[i]);
    }
    return times;
  }();
  ASSERT_GE(backdrops.size(), 2u);
  const double fire_begins = UnitsToSeconds(backdrops[1] - run.first_console_write);
  const auto fire_shot = std::find_if(shots.begin(), shots.end(), [&](const Shot& shot) {
    return shot.before > fire_begins + kSeedShotIntoTheFireSeconds;
  });
  ASSERT_NE(fire_shot, shots.end());
  // The host seeds its first fire with its time of day when the fire begins.
  const std::optional<uint32_t> found = FindFireSeed(
      *fire_shot, TimeOfDayAt(first_line_on_the_wall +
                              std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                  std::chrono::duration<double>(fire_begins))));
  EXPECT_TRUE(found) << "no seed near the time of day gives the first fire the shot at "
                     << fire_shot->before << " s holds";
  if (found) seed = *found;
  RecordProperty("fire_seed", static_cast<int>(seed));

  std::map<std::string, int> matched = JudgeShots(shots, run, seed);
  for (const Shot& shot : shots) {
    EXPECT_TRUE(shot.matched) << "the screenshot at " << shot.before << " s of the show ("
                              << SceneAt(SecondsToUnits(shot.before), run)
                              << ") holds no screen the show showed from "
                              << UnitsToSeconds(shot.earliest) << " s to "
                              << UnitsToSeconds(shot.latest) << " s; the nearest, of "
                              << UnitsToSeconds(shot.best_in_span_from) << " s, is off by "
                              << shot.best_in_span << " on average; before the span, "
                              << UnitsToSeconds(shot.best_before_from) << " s, by "
                              << shot.best_before;
  }
  std::ostringstream seen;
  for (const auto& [scene, count] : matched)
    seen << " " << scene << ": " << count << ";";
  for (const char* scene : {"the wireframe", "the slideshow", "the last slide and the prompt",
                            "the fires", "the credits pictures", "the credits text"}) {
    EXPECT_GT(matched[scene], 0) << "no screenshot matched in " << scene << ";" << seen.str();
  }
}
}  // namespace
