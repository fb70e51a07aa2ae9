// The real program in its real window: screenshots of the window, taken while
// the banner runs and while the opener is held, hold what the virtual machine
// says the display shows, scaled to the window at 4:3 with bars beside it, in
// a window and in full screen.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <thread>

#include "full_screen_requests.h"
#include "reference_views.h"
#include "tests/support/build_directory.h"
#include "tests/support/child_process.h"
#include "x_display.h"

namespace {
// Wider than 4:3, so the picture must stand in an 840x630 frame between bars
// 140 pixels wide; a stretched picture would fill the window.
constexpr int kWindowWidth = 1120;
constexpr int kWindowHeight = 630;
constexpr auto kPatience = std::chrono::seconds(60);

const char* const kBannerLineEnds[] = {
    "Probing for music-hardware ... \n",  "Looking for Sound Blaster ...Failed\n",
    "Looking for GUS ...Failed\n",        "Looking for MSS driver ...Failed\n",
    "Looking for ESS driver ...Failed\n", "MACHINE! !!!Failed!!!\nUsing Nosound driver..\n",
};

struct Judged {
  int matched_view = -1;  // index into the views, -1 for none
  Difference difference;
};

// The show's screens up to a little past the opener, as the virtual machine
// plays them, and screenshots held up against them.
class ShowReference {
 public:
  ShowReference() : views_(PlayReferenceShow(SecondsToUnits(20))) {
    // The opener is the first graphics picture held for seconds.
    for (size_t i = 0; i < views_.size(); ++i) {
      if (views_[i].state->mode == kModeGraphics &&
          views_[i].until - views_[i].from > SecondsToUnits(4)) {
        opener_ = static_cast<int>(i);
        break;
      }
    }
  }

  const std::vector<ReferenceView>& Views() const { return views_; }
  int Opener() const { return opener_; }

  // The screenshot against every view the show can have reached by `taken`:
  // the show on the host is never ahead of the virtual machine's schedule,
  // and its clock started after the program did. Nothing when the show may
  // be past what the reference covers.
  std::optional<Judged> Judge(const RgbImage& shot, TestClock::time_point taken,
                              TestClock::time_point started) {
    const TimeUnits reached =
        SecondsToUnits(std::chrono::duration<double>(taken - started).count());
    if (reached > views_.back().from) return std::nullopt;
    std::vector<RgbImage>& expected = expected_[{shot.width, shot.height}];
    expected.resize(views_.size());
    Judged judged;
    judged.difference = {255, 1, 1};
    for (size_t i = 0; i < views_.size() && views_[i].from <= reached; ++i) {
      if (expected[i].pixels.empty())
        expected[i] = ExpectedWindow(views_[i].picture, shot.width, shot.height);
      const Difference difference = Compare(shot, expected[i]);
      if (difference.mean < judged.difference.mean) {
        judged.difference = difference;
        judged.matched_view = Matches(difference) ? static_cast<int>(i) : -1;
      }
    }
    return judged;
  }

 private:
  std::vector<ReferenceView> views_;
  std::map<std::pair<int, int>, std::vector<RgbImage>> expected_;  // by window size
  int opener_ = -1;
};

class WindowContent : public ::testing::TestWithParam<const char*> {
 protected:
  ShowReference reference_;
};

TEST_P(WindowContent, ScreenshotsMatchTheVirtualMachinesScreens) {
  XvfbServer server(1280, 1024);
  XWindowManager manager(server.Name(), "demo", kWindowWidth, kWindowHeight);
  XClient client(server.Name());
  ChildProcess demo((BuildDirectory() / "demo").string(), {{"DISPLAY", server.Name()},
                                                           {"SDL_RENDER_DRIVER", GetParam()},
                                                           {"WAYLAND_DISPLAY", ""},
                                                           {"SDL_VIDEODRIVER", ""}});
  const std::optional<MappedWindow> window = manager.WaitForWindow(kPatience);
  ASSERT_TRUE(window) << "no window titled demo; the program said: " << demo.Errors();
  EXPECT_EQ(window->asked_width, 960);
  EXPECT_EQ(window->asked_height, 720);

  std::vector<Judged> judged;
  const auto take_shot = [&] {
    const RgbImage shot = client.Capture(window->id);
    const std::optional<Judged> verdict = reference_.Judge(shot, TestClock::now(), demo.Started());
    if (verdict) judged.push_back(*verdict);
    return verdict.has_value();
  };
  // While the banner runs: a moment after each line has come, when the
  // screen has been still for a while and stays so for about a second. The
  // terminal may have the first line before the window has presented
  // anything (a busy machine, a sanitizer's build): until the window's
  // first picture, a shot is taken again.
  for (const char* line_end : kBannerLineEnds) {
    ASSERT_TRUE(demo.WaitForOutput(line_end, kPatience)) << demo.Output() << demo.Errors();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    take_shot();
    const TestClock::time_point give_up = TestClock::now() + kPatience;
    while (judged.size() == 1 && judged[0].matched_view < 0 && TestClock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      judged.clear();
      if (!take_shot()) break;
    }
  }
  // The opener comes 141 ticks after the start and is held for 8 s.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  int graphics_shots = 0;
  while (take_shot() && graphics_shots < 4) {
    if (judged.back().matched_view >= 0 &&
        reference_.Views()[judged.back().matched_view].state->mode == kModeGraphics)
      ++graphics_shots;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }

  bool text_seen = false, opener_seen = false;
  for (size_t i = 0; i < judged.size(); ++i) {
    const Judged& j = judged[i];
    EXPECT_GE(j.matched_view, 0) << "screenshot " << i << " matches no screen of the show: mean "
                                 << j.difference.mean << ", flat misses "
                                 << j.difference.flat_misses << ", far misses "
                                 << j.difference.far_misses;
    if (j.matched_view >= 0 && HasText(reference_.Views()[j.matched_view])) text_seen = true;
    if (j.matched_view >= 0 && j.matched_view == reference_.Opener()) opener_seen = true;
  }
  EXPECT_GE(judged.size(), 4u);
  EXPECT_TRUE(text_seen) << "no screenshot showed the banner's text";
  if (reference_.Opener() >= 0) {
    EXPECT_TRUE(opener_seen) << "no screenshot showed the opener";
  }

  client.Close(window->id);
  EXPECT_EQ(demo.WaitForExit(kPatience), 255);
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowContent, ::testing::Values("", "opengl", "software"),
                         [](const auto& info) {
                           return std::string(info.param[0] ? info.param : "Preferred");
                         });

// How far behind the virtual machine's schedule the window may be, and how
// far ahead it may seem when the first line reached the test late.
constexpr double kLagAllowanceSeconds = 1.5;
constexpr double kLeadAllowanceSeconds = 0.5;

// Waits until the window is `width` x `height`, then takes screenshots until
// one shows, at that size, a screen that the show showed at about the same
// instant; false when `kPatience` passes first. `first_line` is when the
// banner's first line arrived, the instant the show's time is counted from.
bool ShowsTheShowAtSize(XClient& client, Window window, TestClock::time_point first_line, int width,
                        int height) {
  const TestClock::time_point give_up = TestClock::now() + kPatience;
  int now_width = 0, now_height = 0;
  while (!client.Size(window, &now_width, &now_height) || now_width != width ||
         now_height != height) {
    if (TestClock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  while (TestClock::now() < give_up) {
    const TestClock::time_point before = TestClock::now();
    const RgbImage shot = client.Capture(window);
    const TestClock::time_point after = TestClock::now();
    if (shot.width != width || shot.height != height) continue;
    const auto seconds = [](TestClock::duration span) {
      return std::chrono::duration<double>(span).count();
    };
    const double earliest = std::max(seconds(before - first_line) - kLagAllowanceSeconds, 0.0);
    const double latest = seconds(after - first_line) + kLeadAllowanceSeconds;
    const std::vector<ReferenceView> views =
        ReferenceViewsDuring(SecondsToUnits(earliest), SecondsToUnits(latest));
    for (auto view = views.rbegin(); view != views.rend(); ++view) {
      if (Matches(Compare(shot, ExpectedWindow(view->picture, width, height)))) return true;
    }
    // The window may show its old picture for a moment after a change of size.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The two keys that toggle full screen, as a person presses them.
struct ToggleKey {
  const char* name;
  KeySym key;
  bool with_alt;
};
void PrintTo(const ToggleKey& key, std::ostream* out) {
  *out << key.name;
}
constexpr ToggleKey kF11 = {"F11", XK_F11, false};
constexpr ToggleKey kAltEnter = {"AltEnter", XK_Return, true};

void Press(XClient& client, Window window, const ToggleKey& toggle) {
  const unsigned modifiers = toggle.with_alt ? Mod1Mask : 0;
  if (toggle.with_alt) client.Key(window, XK_Alt_L, true);
  client.Key(window, toggle.key, true, modifiers);
  client.Key(window, toggle.key, false, modifiers);
  if (toggle.with_alt) client.Key(window, XK_Alt_L, false, modifiers);
}

TEST(FullScreen, F11AndAltEnterToggleItAndThePictureStaysLetterboxed) {
  constexpr int kScreenWidth = 1280, kScreenHeight = 1024;  // 5:4, so bars above and below
  XvfbServer server(kScreenWidth, kScreenHeight);
  XWindowManager manager(server.Name(), "demo", kWindowWidth, kWindowHeight);
  XClient client(server.Name());
  ChildProcess demo((BuildDirectory() / "demo").string(),
                    {{"DISPLAY", server.Name()}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
  const std::optional<MappedWindow> window = manager.WaitForWindow(kPatience);
  ASSERT_TRUE(window) << demo.Errors();
  ASSERT_TRUE(demo.WaitForOutput(kBannerLineEnds[0], kPatience)) << demo.Errors();
  const TestClock::time_point first_line = demo.OutputPieces().front().arrived;
  EXPECT_TRUE(ShowsTheShowAtSize(client, window->id, first_line, kWindowWidth, kWindowHeight));

  Press(client, window->id, kF11);
  EXPECT_TRUE(ShowsTheShowAtSize(client, window->id, first_line, kScreenWidth, kScreenHeight));

  Press(client, window->id, kAltEnter);
  EXPECT_TRUE(ShowsTheShowAtSize(client, window->id, first_line, kWindowWidth, kWindowHeight));

  client.Close(window->id);
  EXPECT_EQ(demo.WaitForExit(kPatience), 255) << demo.Errors();
}

// mpv's ways to it: f, and a double click in the window (one click does
// nothing to it).
TEST(FullScreen, FAndADoubleClickToggleItAsInMpv) {
  constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
  XvfbServer server(kScreenWidth, kScreenHeight);
  XWindowManager manager(server.Name(), "demo", kWindowWidth, kWindowHeight);
  XClient client(server.Name());
  ChildProcess demo((BuildDirectory() / "demo").string(), DisplayEnvironment(server.Name()));
  const std::optional<MappedWindow> window = manager.WaitForWindow(kPatience);
  ASSERT_TRUE(window) << demo.Errors();
  ASSERT_TRUE(demo.WaitForOutput(kBannerLineEnds[0], kPatience)) << demo.Errors();
  const TestClock::time_point first_line = demo.OutputPieces().front().arrived;
  EXPECT_TRUE(ShowsTheShowAtSize(client, window->id, first_line, kWindowWidth, kWindowHeight));

  Press(client, window->id, {"f", XK_f, false});
  EXPECT_TRUE(ShowsTheShowAtSize(client, window->id, first_line, kScreenWidth, kScreenHeight));

  client.Click(window->id, Button1);
  client.Click(window->id, Button1);
  EXPECT_TRUE(ShowsTheShowAtSize(client, window->id, first_line, kWindowWidth, kWindowHeight));
  // A single click is no toggle: the window stays as it is while the show
  // draws on (the request, had there been one, would have come before).
  FullScreenRequests requests(server.Name(), window->id);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  requests.Forget();
  client.Click(window->id, Button1);
  EXPECT_EQ(requests.DrawingsWhileTheRequestIsTheLast(1, std::chrono::seconds(2)), 0);

  client.Close(window->id);
  EXPECT_EQ(demo.WaitForExit(kPatience), 255) << demo.Errors();
}

// With no window manager (a bare X server, a kiosk), nothing grants full
// screen: the window keeps its size, and the picture is laid out for that
// size, whole, after the toggle and after a second one.
class FullScreenWithoutAWindowManager : public ::testing::TestWithParam<ToggleKey> {};

TEST_P(FullScreenWithoutAWindowManager, TheWindowKeepsItsSizeAndShowsThePictureWhole) {
  constexpr int kScreenWidth = 1920, kScreenHeight = 1080;
  XvfbServer server(kScreenWidth, kScreenHeight);
  XClient client(server.Name());
  ChildProcess demo((BuildDirectory() / "demo").string(),
                    {{"DISPLAY", server.Name()}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
  const std::optional<Window> window = client.WaitForTopLevelWindow("demo", kPatience);
  ASSERT_TRUE(window) << demo.Errors();
  ASSERT_TRUE(client.WaitForFocus(*window, kPatience));
  FullScreenRequests requests(server.Name(), *window);
  ASSERT_TRUE(demo.WaitForOutput(kBannerLineEnds[0], kPatience)) << demo.Errors();
  const TestClock::time_point first_line = demo.OutputPieces().front().arrived;
  EXPECT_TRUE(ShowsTheShowAtSize(client, *window, first_line, 960, 720));

  for (const char* toggle : {"the first toggle", "the second toggle"}) {
    SCOPED_TRACE(toggle);
    requests.Forget();
    Press(client, *window, GetParam());
    // Until the program has drawn after its request, the window still shows
    // what it showed before the key.
    ASSERT_TRUE(requests.WaitForDrawingAfterARequest(kPatience)) << demo.Errors();
    EXPECT_TRUE(ShowsTheShowAtSize(client, *window, first_line, 960, 720));
  }

  client.Close(*window);
  EXPECT_EQ(demo.WaitForExit(kPatience), 255) << demo.Errors();
}

INSTANTIATE_TEST_SUITE_P(Keys, FullScreenWithoutAWindowManager, ::testing::Values(kF11, kAltEnter),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever the window waits for from the window system, the picture goes on:
// after a toggle that nobody answers yet (no window manager at all, or one
// that takes its time), the window keeps drawing the show, and asks nothing
// more meanwhile; an answer that comes late is taken as it comes.
struct Answering {
  const char* name;
  bool manager;  // a window manager that holds its answer until the test lets it go
};
void PrintTo(const Answering& answering, std::ostream* out) {
  *out << answering.name;
}

class FullScreenAnswer : public ::testing::TestWithParam<Answering> {};

TEST_P(FullScreenAnswer, ThePictureGoesOnWhileItWaits) {
  constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
  // In the wireframe, where every refresh shows a new picture: a dozen of
  // them is a fifth of a second of the show.
  constexpr int kDrawings = 12;
  XvfbServer server(kScreenWidth, kScreenHeight);
  std::optional<XWindowManager> manager;
  if (GetParam().manager) {
    manager.emplace(server.Name(), "demo", 0, 0);
    manager->HoldFullScreenAnswers();
  }
  XClient client(server.Name());
  ChildStart start;
  start.program = (BuildDirectory() / "demo").string();
  start.arguments = {"--start", "40"};
  start.directory = BuildDirectory().string();
  start.environment = DisplayEnvironment(server.Name());
  ChildProcess demo(start);
  const std::optional<Window> window = client.WaitForTopLevelWindow("demo", kPatience);
  ASSERT_TRUE(window) << demo.Errors();
  ASSERT_TRUE(client.WaitForFocus(*window, kPatience));
  FullScreenRequests requests(server.Name(), *window);

  for (const char* toggle : {"the first toggle", "the second toggle"}) {
    SCOPED_TRACE(toggle);
    requests.Forget();
    Press(client, *window, kF11);
    EXPECT_EQ(requests.DrawingsWhileTheRequestIsTheLast(kDrawings, kPatience), kDrawings)
        << demo.Errors();
  }
  if (manager) {
    // The two toggles answered at last leave the window as it was; a third,
    // answered at once, gives it the whole screen.
    manager->AnswerHeldRequests();
    requests.Forget();
    Press(client, *window, kF11);
    int width = 0, height = 0;
    const TestClock::time_point give_up = TestClock::now() + kPatience;
    while ((!client.Size(*window, &width, &height) || width != kScreenWidth) &&
           TestClock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(width, kScreenWidth);
    EXPECT_EQ(height, kScreenHeight);
    EXPECT_TRUE(requests.WaitForDrawingAfterARequest(kPatience));
  }
  client.Close(*window);
  EXPECT_EQ(demo.WaitForExit(kPatience), 255) << demo.Errors();
}

INSTANTIATE_TEST_SUITE_P(Answers, FullScreenAnswer,
                         ::testing::Values(Answering{"NoWindowManager", false},
                                           Answering{"AWindowManagerThatTakesItsTime", true}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
