// The real program's window as a timeline, driven by the viewer's keys: every
// picture after a seek, a step or a pause is held, pixel for pixel above the
// viewer's line, against the capture's display at the instant the keys went
// to, played on the virtual machine with the same seed and the same Esc.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/keyboard.h"
#include "platform/options/instant_text.h"
#include "platform/pc/video_hardware.h"
#include "platform/player/show_timeline.h"
#include "platform/player/viewer_commands.h"
#include "platform/player/viewer_line_render.h"
#include "platform/virtual/machine.h"
#include "platform/virtual/show_settings.h"
#include "reference_views.h"
#include "sequencer/program_frame.h"
#include "tests/support/build_directory.h"
#include "tests/support/child_process.h"
#include "x_display.h"

namespace {
// 4:3, so the picture fills the window.
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
constexpr uint32_t kSeed = 5555555;
constexpr auto kPatience = std::chrono::seconds(60);
// A seek may replay the whole show first, and a key may wait for a busy machine.
constexpr auto kPictureWait = std::chrono::seconds(15);
constexpr TimeUnits kSecond = kUnitsPerSecond;

// The capture's show with the settings the window was given.
struct Reference {
  ShowSettings settings;
  ShowTimeline timeline;

  explicit Reference(ShowSettings with) : settings(with) {
    VirtualMachine machine;
    SetUpShow(machine, settings);
    machine.Run(RunProgram);
    timeline = {machine.SceneMarks(), machine.Now()};
  }
  TimeUnits Scene(const std::string& name, int nth = 0) const {
    for (const SceneMark& scene : timeline.scenes) {
      if (scene.name == name && nth-- == 0) return scene.time;
    }
    return -1;
  }
  // The first instant after `instant` at which the display changes.
  TimeUnits NextChangeAfter(TimeUnits instant) const {
    TimeUnits change = -1;
    auto at = std::make_unique<DisplayState>();
    bool seen = false;
    VirtualMachine machine;
    SetUpShow(machine, settings);
    machine.OnWait([&](const DisplayFrame& frame) {
      if (change >= 0 || frame.time < instant) return;
      if (!seen) {
        *at = frame.state;
        seen = true;
      } else if (!SameView(*at, frame.state)) {
        change = frame.time;
      }
    });
    machine.Run(RunProgram);
    return change;
  }
  // The window's picture of the capture's display at `instant`.
  RgbImage WindowAt(TimeUnits instant) const {
    VirtualMachine machine;
    SetUpShow(machine, settings);
    std::unique_ptr<DisplayState> display;
    machine.ProbeAt(instant, [&](const DisplayFrame& frame) {
      display = std::make_unique<DisplayState>(frame.state);
    });
    machine.Run(RunProgram);
    if (!display) return {};
    return ExpectedWindow(RenderDisplay(*display), kWindowWidth, kWindowHeight);
  }
};

// The window's rows that the viewer's line leaves alone at `place`: all but
// those its band reaches, with the row the scaling filters into it.
struct Rows {
  int first, end;
};
Rows RowsOutsideTheLine(ViewerLinePlace place) {
  const int band = (kViewerLineBandRows * kWindowHeight + kVideoHeight - 1) / kVideoHeight + 1;
  if (place == ViewerLinePlace::kTop) return {band, kWindowHeight};
  return {0, kWindowHeight - band};
}

bool SameOutsideTheLine(const RgbImage& shot, const RgbImage& expected,
                        ViewerLinePlace place = ViewerLinePlace::kBottom) {
  if (shot.width != expected.width || shot.height != expected.height) return false;
  const Rows rows = RowsOutsideTheLine(place);
  const size_t row_bytes = static_cast<size_t>(kWindowWidth) * 3;
  return std::memcmp(shot.pixels.data() + rows.first * row_bytes,
                     expected.pixels.data() + rows.first * row_bytes,
                     (rows.end - rows.first) * row_bytes) == 0;
}

// The same rows away from either place of the line.
bool SameBetweenTheLines(const RgbImage& shot, const RgbImage& expected) {
  if (shot.width != expected.width || shot.height != expected.height) return false;
  const int first = RowsOutsideTheLine(ViewerLinePlace::kTop).first;
  const int end = RowsOutsideTheLine(ViewerLinePlace::kBottom).end;
  const size_t row_bytes = static_cast<size_t>(kWindowWidth) * 3;
  return std::memcmp(shot.pixels.data() + first * row_bytes,
                     expected.pixels.data() + first * row_bytes, (end - first) * row_bytes) == 0;
}

double MeanDifference(const RgbImage& shot, const RgbImage& expected, ViewerLinePlace place) {
  if (shot.pixels.size() != expected.pixels.size()) return 255;
  const Rows rows = RowsOutsideTheLine(place);
  const size_t row_bytes = static_cast<size_t>(kWindowWidth) * 3;
  double total = 0;
  for (size_t i = rows.first * row_bytes; i < rows.end * row_bytes; ++i)
    total += std::abs(shot.pixels[i] - expected.pixels[i]);
  return total / static_cast<double>((rows.end - rows.first) * row_bytes);
}

double ProcessorSeconds(pid_t pid) {
  const std::string stat = [&] {
    std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    std::string text(1024, '\0');
    if (file == nullptr) return std::string();
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
    return text;
  }();
  // After the command's name in parentheses: utime and stime are fields 14 and 15.
  const size_t after_name = stat.rfind(')');
  if (after_name == std::string::npos) return -1;
  std::istringstream fields(stat.substr(after_name + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stoull(field);
    if (i == 15) system = std::stoull(field);
  }
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

class WindowTimeline : public ::testing::Test {
 protected:
  WindowTimeline()
      : server_(1280, 1024),
        manager_(server_.Name(), "demo", kWindowWidth, kWindowHeight),
        client_(server_.Name()) {}

  // Starts the program and waits for its window, and unless told otherwise
  // for its first line on the terminal.
  void Start(std::vector<std::string> arguments, bool wait_for_the_terminal = true) {
    arguments.insert(arguments.begin(), {"--seed", std::to_string(kSeed)});
    ChildStart start;
    start.program = (BuildDirectory() / "demo").string();
    start.arguments = arguments;
    start.directory = BuildDirectory().string();
    // SDL's own scaling on the processor is the capture's, pixel for pixel,
    // and its picture goes to the window as X's own image, as the program's
    // does where GL is drawn on the processor: through a GL texture, the
    // first frames after the window manager's resize come out drawn for the
    // old size, the picture shifted down by the difference.
    start.environment = {{"DISPLAY", server_.Name()},
                         {"WAYLAND_DISPLAY", ""},
                         {"SDL_VIDEODRIVER", ""},
                         {"SDL_RENDER_DRIVER", "software"},
                         {"SDL_FRAMEBUFFER_ACCELERATION", "0"}};
    demo_.emplace(start);
    window_ = manager_.WaitForWindow(kPatience);
    ASSERT_TRUE(window_) << demo_->Errors();
    if (wait_for_the_terminal) {
      ASSERT_TRUE(demo_->WaitForOutput("\n", kPatience)) << demo_->Errors();
    }
  }

  void Press(KeySym key, bool shift = false) {
    if (shift) client_.Key(window_->id, XK_Shift_L, true);
    client_.Key(window_->id, key, true, shift ? ShiftMask : 0);
    client_.Key(window_->id, key, false, shift ? ShiftMask : 0);
    if (shift) client_.Key(window_->id, XK_Shift_L, false, ShiftMask);
  }

  // Waits until the window shows `expected` outside the viewer's line, which
  // is at `place`.
  ::testing::AssertionResult Shows(const RgbImage& expected, const std::string& what,
                                   ViewerLinePlace place = ViewerLinePlace::kBottom) {
    const TestClock::time_point give_up = TestClock::now() + kPictureWait;
    RgbImage shot;
    while (TestClock::now() < give_up) {
      shot = client_.Capture(window_->id);
      if (SameOutsideTheLine(shot, expected, place)) return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ::testing::AssertionFailure()
           << "the window never showed " << what << "; the last shot is off by "
           << MeanDifference(shot, expected, place) << " on average";
  }

  void PlayTheHoldAtSpeed(KeySym key, double speed);

  // Pauses the show and goes to its start, an instant known exactly.
  void PauseAtTheStart(const Reference& reference) {
    Press(XK_space);
    Press(XK_Home);
    ASSERT_TRUE(Shows(reference.WindowAt(0), "the start"));
  }

  XvfbServer server_;
  XWindowManager manager_;
  XClient client_;
  std::optional<ChildProcess> demo_;
  std::optional<MappedWindow> window_;
};

// How a target is reached from a paused show: a tenth of the show (0 to 9),
// then steps of 5 s and of 1 s, back or forward, then refreshes forward.
struct Route {
  int tenths = 0;
  int fives = 0;
  int ones = 0;
  int refreshes = 0;
  TimeUnits lands = 0;
};
// No more than this many steps of a refresh, about a second.
constexpr int kMostRefreshSteps = 72;

// The route of fewest keys that lands strictly inside (low, high), and on
// its way never at or before `keep_after`, so that the key log keeps what
// came up to then.
std::optional<Route> RouteInto(TimeUnits low, TimeUnits high, const ShowTimeline& timeline,
                               TimeUnits keep_after = -1) {
  std::optional<Route> best;
  const auto keys = [](const Route& route) {
    return std::abs(route.fives) + std::abs(route.ones) + route.refreshes;
  };
  for (int tenths = 0; tenths <= 9; ++tenths) {
    for (int fives = -4; fives <= 4; ++fives) {
      for (int ones = -4; ones <= 4; ++ones) {
        ViewerCommand tenth{ViewerCommand::kToTenth, tenths};
        TimeUnits at = SeekTarget(tenth, 0, timeline);
        TimeUnits lowest = at;
        for (int i = 0; i < std::abs(fives); ++i) {
          at = SeekTarget({ViewerCommand::kSeekBy, fives > 0 ? 5 : -5}, at, timeline);
          lowest = std::min(lowest, at);
        }
        for (int i = 0; i < std::abs(ones); ++i) {
          at = SeekTarget({ViewerCommand::kSeekBy, ones > 0 ? 1 : -1}, at, timeline);
          lowest = std::min(lowest, at);
        }
        if (lowest <= keep_after) continue;
        int refreshes = 0;
        while (at <= low && refreshes < kMostRefreshSteps) {
          at = SeekTarget({ViewerCommand::kStepRefresh, 1}, at, timeline);
          ++refreshes;
        }
        const Route route{tenths, fives, ones, refreshes, at};
        if (at > low && at < high && (!best || keys(route) < keys(*best))) best = route;
      }
    }
  }
  return best;
}

void Follow(const Route& route, const std::function<void(KeySym, bool)>& press) {
  press(route.tenths == 0 ? XK_Home : XK_0 + route.tenths, false);
  for (int i = 0; i < std::abs(route.fives); ++i)
    press(route.fives > 0 ? XK_Right : XK_Left, false);
  for (int i = 0; i < std::abs(route.ones); ++i)
    press(route.ones > 0 ? XK_Right : XK_Left, true);
  for (int i = 0; i < route.refreshes; ++i)
    press(XK_period, false);
}

TEST_F(WindowTimeline, EverySeekShowsTheCapturesDisplayAtItsTarget) {
  const Reference reference({kSeed, std::nullopt});
  const TimeUnits fade = 4500 * kUnitsPerMillisecond;
  struct Target {
    const char* what;
    TimeUnits low, high;
  };
  const Target targets[] = {
      {"inside the splash's dissolve", reference.Scene("titles") + 8400 * kUnitsPerMillisecond,
       reference.Scene("wireframe") - kSecond / 2},
      {"in the wireframe", reference.Scene("wireframe") + kSecond,
       reference.Scene("slideshow") - fade - kSecond},
      {"inside the fade after the wireframe", reference.Scene("slideshow") - fade + kSecond / 4,
       reference.Scene("slideshow") - kSecond / 4},
      {"inside a slide's dissolve", reference.Scene("slideshow") + 10 * kSecond,
       reference.Scene("slideshow") + 12 * kSecond},
      {"in the first fire", reference.Scene("fire") + kSecond / 2,
       reference.Scene("fire") + 2 * kSecond},
      {"in the second fire", reference.Scene("credits") - fade - kSecond / 2,
       reference.Scene("credits") - fade - kSecond / 10},
      {"in the credits", reference.Scene("credits") + kSecond,
       reference.Scene("closing") - kSecond},
  };
  Start({});
  PauseAtTheStart(reference);
  for (const Target& target : targets) {
    const std::optional<Route> route = RouteInto(target.low, target.high, reference.timeline);
    ASSERT_TRUE(route) << target.what;
    Follow(*route, [&](KeySym key, bool shift) { Press(key, shift); });
    EXPECT_TRUE(Shows(reference.WindowAt(route->lands), target.what))
        << "at " << UnitsToSeconds(route->lands) << " s";
  }
  // End: the closing picture, from its first refresh.
  Press(XK_End);
  const TimeUnits end = SeekTarget({ViewerCommand::kToEnd}, 0, reference.timeline);
  // Its text fills the lower half: the line is at the top.
  EXPECT_TRUE(Shows(reference.WindowAt(end), "the credits text", ViewerLinePlace::kTop));
  client_.Close(window_->id);
  EXPECT_EQ(demo_->WaitForExit(kPatience), 255);
}

TEST_F(WindowTimeline, PauseHoldsThePictureIdleAndStepsGoRefreshByRefresh) {
  const Reference reference({kSeed, std::nullopt});
  Start({});
  PauseAtTheStart(reference);
  // Into the wireframe, where every refresh shows a new frame.
  Press(XK_4);
  const TimeUnits at = SeekTarget({ViewerCommand::kToTenth, 4}, 0, reference.timeline);
  ASSERT_TRUE(Shows(reference.WindowAt(at), "40 % of the show"));

  // Paused: the same picture for two seconds, and the processor idle.
  const RgbImage held = client_.Capture(window_->id);
  const double processor_before = ProcessorSeconds(demo_->Pid());
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const double processor_used = ProcessorSeconds(demo_->Pid()) - processor_before;
  EXPECT_TRUE(SameOutsideTheLine(client_.Capture(window_->id), held));
  EXPECT_LT(processor_used, 0.05) << "seconds of processor in two seconds of pause";

  // Five steps forward: the next five refreshes; one back: the one before.
  TimeUnits instant = at;
  for (int step = 1; step <= 5; ++step) {
    Press(XK_period);
    instant = SeekTarget({ViewerCommand::kStepRefresh, 1}, instant, reference.timeline);
    EXPECT_TRUE(Shows(reference.WindowAt(instant), "step " + std::to_string(step)));
  }
  EXPECT_EQ(instant, RefreshInstant(at / kRefreshPeriod + 5));
  Press(XK_comma);
  instant = SeekTarget({ViewerCommand::kStepRefresh, -1}, instant, reference.timeline);
  EXPECT_TRUE(Shows(reference.WindowAt(instant), "a step back"));
  client_.Close(window_->id);
  EXPECT_EQ(demo_->WaitForExit(kPatience), 255);
}

// The refresh instant of `views` that the window shows paused, with the
// line stepping gives it (hundredths), or -1 when it shows none of them.
TimeUnits SteppedInstantShown(const RgbImage& shot, const std::vector<ReferenceView>& views,
                              const ShowTimeline& timeline) {
  for (const ReferenceView& view : views) {
    if (!SameOutsideTheLine(shot, ExpectedWindow(view.picture, kWindowWidth, kWindowHeight)))
      continue;
    for (int64_t refresh = view.from / kRefreshPeriod; RefreshInstant(refresh) <= view.until;
         ++refresh) {
      const TimeUnits instant = RefreshInstant(refresh);
      if (instant <= view.from) continue;
      RgbImage picture = view.picture;
      DrawViewerLine({ViewerLine(true, instant, timeline, 0, kSteppingLineDecimals),
                      ViewerLinePlaceAt(instant, timeline)},
                     picture);
      if (shot.pixels == ExpectedWindow(picture, kWindowWidth, kWindowHeight).pixels)
        return instant;
    }
  }
  return -1;
}

// As in mpv, . and , while the show plays pause it and step a refresh, and
// the line then shows hundredths, so that each step shows another time.
TEST_F(WindowTimeline, StepsWhilePlayingPauseAndShowHundredths) {
  const Reference reference({kSeed, std::nullopt});
  Start({});
  PauseAtTheStart(reference);
  Press(XK_4);  // the wireframe, where every refresh shows a new frame
  const TimeUnits at = SeekTarget({ViewerCommand::kToTenth, 4}, 0, reference.timeline);
  ASSERT_TRUE(Shows(reference.WindowAt(at), "40 % of the show"));
  const std::vector<ReferenceView> views = ReferenceViewsDuring(at, at + 3 * kSecond, kSeed);

  // Waits until the window shows a step's picture and line other than at
  // `before`; its instant.
  const auto stepped = [&](const std::string& what, TimeUnits before) {
    const TestClock::time_point give_up = TestClock::now() + kPictureWait;
    while (TestClock::now() < give_up) {
      if (const TimeUnits instant =
              SteppedInstantShown(client_.Capture(window_->id), views, reference.timeline);
          instant >= 0 && instant != before)
        return instant;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "the window never showed " << what << " paused, with hundredths";
    return TimeUnits{-1};
  };
  TimeUnits instant = -1;
  for (const KeySym step : {XK_period, XK_comma}) {
    SCOPED_TRACE(step == XK_period ? "." : ",");
    const RgbImage paused = client_.Capture(window_->id);
    Press(XK_space);  // plays
    // Playing once the picture moves on (every refresh of the wireframe is
    // another): on a busy machine the step could otherwise come in with the
    // Space and step from where the show was paused.
    const TestClock::time_point give_up = TestClock::now() + kPictureWait;
    while (SameOutsideTheLine(client_.Capture(window_->id), paused) && TestClock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Press(step);
    instant = stepped("the step from playing", instant);
    ASSERT_GE(instant, at);
    // Paused there, and each step further is the next refresh, with its time.
    for (int steps = 1; steps <= 3; ++steps) {
      Press(XK_period);
      const TimeUnits next =
          SeekTarget({ViewerCommand::kStepRefresh, 1}, instant, reference.timeline);
      ASSERT_EQ(stepped("step " + std::to_string(steps), instant), next);
      EXPECT_NE(ViewerLine(true, next, reference.timeline, 0, kSteppingLineDecimals),
                ViewerLine(true, instant, reference.timeline, 0, kSteppingLineDecimals));
      instant = next;
    }
  }
  client_.Close(window_->id);
  EXPECT_EQ(demo_->WaitForExit(kPatience), 255);
}

// A tenth of the show in the wireframe, not in a morph (which reads no key),
// where an Esc cuts the wireframe short: returns its number (0 when none of
// those tried is) and sets `*pressed` to its instant.
int TenthThatEscCuts(const Reference& plain, TimeUnits* pressed) {
  for (int tenths = 2; tenths <= 4; ++tenths) {
    *pressed = SeekTarget({ViewerCommand::kToTenth, tenths}, 0, plain.timeline);
    if (Reference({kSeed, *pressed}).Scene("slideshow") < plain.Scene("slideshow")) return tenths;
  }
  return 0;
}

TEST_F(WindowTimeline, ASeekBackForgetsTheEscAfterItAndASeekPastItKeepsIt) {
  // Esc goes down while the show is paused at a known instant of the
  // wireframe, and stays down while it plays on for a moment: the wireframe
  // reads it at its next frame, as the capture's Esc at that instant.
  const Reference plain({kSeed, std::nullopt});
  TimeUnits pressed = 0;
  const int tenths = TenthThatEscCuts(plain, &pressed);
  ASSERT_NE(tenths, 0) << "Esc at each tenth of the wireframe fell in a morph";
  Start({});
  PauseAtTheStart(plain);
  Press(XK_0 + tenths);
  ASSERT_TRUE(Shows(plain.WindowAt(pressed), "the wireframe"));
  const RgbImage held = client_.Capture(window_->id);
  client_.Key(window_->id, XK_Escape, true);
  Press(XK_space);  // plays on
  // Esc stays down until the show has moved on from the paused picture, so
  // that the wireframe reads it (the first play after it also works the
  // timeline out again, which takes a while on a slow machine).
  const TestClock::time_point give_up = TestClock::now() + kPictureWait;
  while (SameOutsideTheLine(client_.Capture(window_->id), held) && TestClock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  client_.Key(window_->id, XK_Escape, false);
  Press(XK_space);  // paused again, in the fade that follows the cut wireframe

  const Reference cut({kSeed, pressed});
  ASSERT_LT(cut.Scene("slideshow"), plain.Scene("slideshow"));
  // Seeks that stay past the Esc: the show that was cut, its slideshow where
  // the cut put it.
  const std::optional<Route> into_slides =
      RouteInto(cut.Scene("slideshow") + kSecond, cut.Scene("slideshow") + 3 * kSecond,
                cut.timeline, pressed + kSecond / 2);
  ASSERT_TRUE(into_slides);
  Follow(*into_slides, [&](KeySym key, bool shift) { Press(key, shift); });
  EXPECT_TRUE(Shows(cut.WindowAt(into_slides->lands), "the slideshow after the Esc"));

  // Back before it (to the start, whose instant is the same in both): the
  // Esc is forgotten, and the wireframe plays on to its full length, past the
  // instant the cut show was in the slideshow.
  Press(XK_Home);
  ASSERT_TRUE(Shows(plain.WindowAt(0), "the start"));
  const std::optional<Route> before =
      RouteInto(pressed - 3 * kSecond, pressed - kSecond / 2, plain.timeline);
  ASSERT_TRUE(before);
  Follow(*before, [&](KeySym key, bool shift) { Press(key, shift); });
  ASSERT_TRUE(Shows(plain.WindowAt(before->lands), "before the Esc"));
  const std::optional<Route> later = RouteInto(
      cut.Scene("slideshow") + kSecond, cut.Scene("slideshow") + 3 * kSecond, plain.timeline);
  ASSERT_TRUE(later);
  Follow(*later, [&](KeySym key, bool shift) { Press(key, shift); });
  EXPECT_EQ(plain.timeline.SceneAt(later->lands), "wireframe");
  EXPECT_TRUE(Shows(plain.WindowAt(later->lands), "the wireframe, uncut"));
  client_.Close(window_->id);
  EXPECT_EQ(demo_->WaitForExit(kPatience), 255);
}

// What the paused window shows at an instant: the display on view there and
// every line its time can show while that display is presented, from the
// first instant of the display to its last.
struct PausedMoment {
  TimeUnits target;
  RgbImage picture;                 // the window's picture, the line left out
  std::vector<RgbImage> with_line;  // the whole window, one for each line
};
PausedMoment PausedAt(TimeUnits target, const ShowTimeline& timeline) {
  // The show's waits, each showing what the show left as it began: the one
  // that holds the target is the last to begin before it (at 0, the first).
  RgbImage picture;
  TimeUnits from = 0, until = -1;
  bool found = false;
  VirtualMachine machine;
  SetUpShow(machine, {kSeed, std::nullopt});
  machine.OnWait([&](const DisplayFrame& frame) {
    if (until >= 0) return;
    RgbImage drawn = RenderDisplay(frame.state);
    if (!found || drawn.pixels != picture.pixels) {
      if (found && (from < target || (target == 0 && from == 0)) && target <= frame.time) {
        until = frame.time;
        return;
      }
      picture = std::move(drawn);
      from = frame.time;
      found = true;
    }
  });
  machine.Run(RunProgram);
  if (until < 0) until = machine.Now();
  // The line changes at each tenth of a second, at each scene and where it
  // is lifted over the closing picture.
  std::vector<TimeUnits> instants = {from, until};
  if (const TimeUnits lifted = timeline.ClosingPicture(); lifted > from && lifted < until)
    instants.push_back(lifted);
  for (TimeUnits t = (from / (kSecond / 10) + 1) * (kSecond / 10); t < until; t += kSecond / 10)
    instants.push_back(t);
  for (const SceneMark& scene : timeline.scenes) {
    if (scene.time > from && scene.time < until) instants.push_back(scene.time);
  }
  PausedMoment moment{target, ExpectedWindow(picture, kWindowWidth, kWindowHeight), {}};
  for (const TimeUnits instant : instants) {
    RgbImage with_line = picture;
    DrawViewerLine({ViewerLine(true, instant, timeline, 0), ViewerLinePlaceAt(instant, timeline)},
                   with_line);
    moment.with_line.push_back(ExpectedWindow(with_line, kWindowWidth, kWindowHeight));
  }
  return moment;
}

bool ShowsTheMoment(const RgbImage& shot, const PausedMoment& moment) {
  return std::any_of(moment.with_line.begin(), moment.with_line.end(),
                     [&](const RgbImage& expected) { return shot.pixels == expected.pixels; });
}

// Paused, seeks back (a replay of the show up to the target) and forward (a
// play on to it): every shot on the way is the picture before the seek with
// its own time on the line, or the target's picture with the target's time.
TEST_F(WindowTimeline, TheLineChangesWithItsPictureAtEverySeek) {
  const Reference reference({kSeed, std::nullopt});
  Start({});
  PauseAtTheStart(reference);
  const TimeUnits end = SeekTarget({ViewerCommand::kToEnd}, 0, reference.timeline);
  std::vector<std::pair<KeySym, TimeUnits>> seeks;
  for (int tenths = 2; tenths <= 8; ++tenths) {
    seeks.emplace_back(XK_End, end);
    seeks.emplace_back(XK_0 + tenths,
                       SeekTarget({ViewerCommand::kToTenth, tenths}, 0, reference.timeline));
  }
  PausedMoment before = PausedAt(0, reference.timeline);
  int shots_between = 0;  // of the picture before, after the key
  for (const auto& [key, target] : seeks) {
    const PausedMoment after = PausedAt(target, reference.timeline);
    ASSERT_NE(before.picture.pixels, after.picture.pixels)
        << "the pictures at " << UnitsToSeconds(before.target) << " s and "
        << UnitsToSeconds(target) << " s are the same";
    Press(key);
    const TestClock::time_point give_up = TestClock::now() + kPictureWait;
    bool mixed = false;
    for (;;) {
      const RgbImage shot = client_.Capture(window_->id);
      if (ShowsTheMoment(shot, after)) break;
      if (ShowsTheMoment(shot, before)) {
        ++shots_between;
      } else if (!mixed) {
        mixed = true;
        ADD_FAILURE() << "on the way from " << UnitsToSeconds(before.target) << " s to "
                      << UnitsToSeconds(target) << " s, a shot shows "
                      << (SameBetweenTheLines(shot, before.picture)
                              ? "the picture before with another line"
                          : SameBetweenTheLines(shot, after.picture)
                              ? "the target's picture with another line"
                              : "neither picture");
      }
      ASSERT_LT(TestClock::now(), give_up)
          << "the display at " << UnitsToSeconds(target) << " s never came";
    }
    before = after;
  }
  // The shots came close enough together to see what a seek shows on its way.
  EXPECT_GT(shots_between, 0);
  client_.Close(window_->id);
  EXPECT_EQ(demo_->WaitForExit(kPatience), 255);
}

// Esc pressed and released while the show is paused: the show reads it at
// the paused instant when it plays on, as the capture's Esc there, and the
// wireframe is cut short.
TEST_F(WindowTimeline, AnEscTypedWhilePausedActsWhenTheShowPlaysOn) {
  const Reference plain({kSeed, std::nullopt});
  TimeUnits pressed = 0;
  const int tenths = TenthThatEscCuts(plain, &pressed);
  ASSERT_NE(tenths, 0) << "Esc at each tenth of the wireframe fell in a morph";
  const Reference cut({kSeed, pressed});
  Start({});
  PauseAtTheStart(plain);
  Press(XK_0 + tenths);
  ASSERT_TRUE(Shows(plain.WindowAt(pressed), "the wireframe"));
  const RgbImage held = client_.Capture(window_->id);
  Press(XK_Escape);
  Press(XK_space);  // plays on, and the show reads the Esc
  // Paused again once the show has moved on (the first play after the Esc
  // works the timeline out anew, which takes a while on a slow machine).
  const TestClock::time_point give_up = TestClock::now() + kPictureWait;
  while (SameOutsideTheLine(client_.Capture(window_->id), held) && TestClock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  Press(XK_space);
  // The slideshow where the cut put it, well before the uncut show's.
  const std::optional<Route> into_slides =
      RouteInto(cut.Scene("slideshow") + kSecond, cut.Scene("slideshow") + 3 * kSecond,
                cut.timeline, pressed + kSecond / 2);
  ASSERT_TRUE(into_slides);
  ASSERT_EQ(plain.timeline.SceneAt(into_slides->lands), "wireframe");
  Follow(*into_slides, [&](KeySym key, bool shift) { Press(key, shift); });
  EXPECT_TRUE(Shows(cut.WindowAt(into_slides->lands), "the slideshow after the Esc"));
  client_.Close(window_->id);
  EXPECT_EQ(demo_->WaitForExit(kPatience), 255);
}

// The wheel seeks as the arrow keys do: 5 s a notch, forward for a notch
// away from the viewer and back for one towards them.
TEST_F(WindowTimeline, TheWheelSeeksFiveSecondsANotch) {
  const Reference reference({kSeed, std::nullopt});
  Start({});
  PauseAtTheStart(reference);
  Press(XK_4);  // into the wireframe, where every refresh shows a new frame
  TimeUnits at = SeekTarget({ViewerCommand::kToTenth, 4}, 0, reference.timeline);
  ASSERT_TRUE(Shows(reference.WindowAt(at), "40 % of the show"));
  struct Notches {
    unsigned button;
    int count, seconds;
  };
  for (const Notches notches : {Notches{Button4, 2, 5}, Notches{Button5, 1, -5}}) {
    for (int i = 0; i < notches.count; ++i) {
      client_.Click(window_->id, notches.button);
      at = SeekTarget({ViewerCommand::kSeekBy, notches.seconds}, at, reference.timeline);
    }
    EXPECT_TRUE(Shows(reference.WindowAt(at), std::to_string(notches.count) + " notches"))
        << "at " << UnitsToSeconds(at) << " s";
  }
  client_.Close(window_->id);
  EXPECT_EQ(demo_->WaitForExit(kPatience), 255);
}

// Started later than the show's start, the window's first picture is the
// show's at that instant, then the show from there on: never the blank text
// screen the window opens with when the show starts at its start, nor the
// banner the replay passes. Before it, nothing is drawn in the window, which
// shows the screen behind it.
class WindowStart : public WindowTimeline, public ::testing::WithParamInterface<const char*> {};

TEST_P(WindowStart, TheFirstPictureIsTheShowsAtTheStart) {
  constexpr unsigned long kScreenColour = 0x3060A0;
  constexpr TimeUnits kViewsLooked = 20 * kSecond;
  const Reference reference({kSeed, std::nullopt});
  Instant instant;
  ASSERT_EQ(ParseInstant(GetParam(), &instant), "");
  const TimeUnits start = instant.at_end ? reference.timeline.ClosingPicture() : instant.time;
  std::vector<RgbImage> from_the_start;
  for (const ReferenceView& view : ReferenceViewsDuring(start, start + kViewsLooked, kSeed)) {
    if (view.until >= start)
      from_the_start.push_back(ExpectedWindow(view.picture, kWindowWidth, kWindowHeight));
  }
  ASSERT_FALSE(from_the_start.empty());
  client_.PaintScreen(kScreenColour);
  const TestClock::time_point launched = TestClock::now();
  Start({"--start", GetParam()}, false);  // shots from the moment the window is there
  for (int shot_number = 0;; ++shot_number) {
    const RgbImage shot = client_.Capture(window_->id);
    if (std::any_of(from_the_start.begin(), from_the_start.end(),
                    [&](const RgbImage& expected) { return SameOutsideTheLine(shot, expected); }))
      break;
    for (size_t i = 0; i < shot.pixels.size(); i += 3) {
      const unsigned long rgb = shot.pixels[i] << 16 | shot.pixels[i + 1] << 8 | shot.pixels[i + 2];
      ASSERT_EQ(rgb, kScreenColour) << "shot " << shot_number << " is neither a picture from "
                                    << GetParam() << " on nor a window with nothing drawn in it";
    }
    ASSERT_LT(TestClock::now() - launched, kPatience) << "the display at the start never came";
  }
  client_.Close(window_->id);
  EXPECT_EQ(demo_->WaitForExit(kPatience), 255);
}

INSTANTIATE_TEST_SUITE_P(Starts, WindowStart, ::testing::Values("1:35", "100", "165", "end"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), ':', '_');
                           return "At_" + name;
                         });

// Paused in the opener's hold, then played at a speed: the hold ends when
// the splash's palette comes, its remaining seconds of the show later.
void WindowTimeline::PlayTheHoldAtSpeed(KeySym key, double speed) {
  const Reference reference({kSeed, std::nullopt});
  const TimeUnits at = 10 * kSecond;  // Home, then 5 s forward twice
  ASSERT_GT(at, reference.Scene("titles"));
  const TimeUnits hold_ends = reference.NextChangeAfter(at);
  ASSERT_GT(hold_ends, at + 5 * kSecond);
  const RgbImage opener = reference.WindowAt(at);
  Start({});
  PauseAtTheStart(reference);
  Press(XK_Right);
  Press(XK_Right);
  ASSERT_TRUE(Shows(opener, "the opener"));
  Press(key);
  Press(XK_space);
  const TestClock::time_point played = TestClock::now();
  while (SameOutsideTheLine(client_.Capture(window_->id), opener) &&
         TestClock::now() - played < kPatience) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const double wall = std::chrono::duration<double>(TestClock::now() - played).count();
  const double show = UnitsToSeconds(hold_ends - at);
  // Within the keys' way through X and a refresh of the host's display, and
  // on a busy machine a twentieth more: a speed step is twice or half.
  constexpr double kKeyAndRefreshSeconds = 0.25;
  constexpr double kBusyShare = 0.05;
  EXPECT_NEAR(wall, show / speed, kKeyAndRefreshSeconds + kBusyShare * show / speed)
      << show << " s of the show";
  client_.Close(window_->id);
  EXPECT_EQ(demo_->WaitForExit(kPatience), 255);
}

TEST_F(WindowTimeline, AtTwiceTheSpeedTheShowsTimeComesInHalfTheWallTime) {
  PlayTheHoldAtSpeed(XK_bracketright, 2);
}

TEST_F(WindowTimeline, AtHalfTheSpeedTheShowsTimeComesInTwiceTheWallTime) {
  PlayTheHoldAtSpeed(XK_bracketleft, 0.5);
}
}  // namespace
