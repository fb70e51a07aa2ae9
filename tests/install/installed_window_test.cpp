// The installed demo, started from an empty directory on a display of its
// own (Xvfb), opens its window and shows the opener picture: it found the
// installed pictures.
#include <gtest/gtest.h>

#include <thread>

#include "tests/install/installed_tree.h"
#include "tests/platform/host/reference_views.h"
#include "tests/platform/host/x_display.h"
#include "tests/support/child_process.h"

namespace {
// 4:3, so the picture fills the window; small, so each comparison is quick.
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr auto kPatience = std::chrono::seconds(60);
// The opener is on the screen from about 8 s to 16 s of the show.
constexpr auto kShotInterval = std::chrono::milliseconds(250);

// The opener as the virtual machine shows it: the first graphics picture held
// for seconds.
const ReferenceView* Opener(const std::vector<ReferenceView>& views) {
  for (const ReferenceView& view : views) {
    if (view.state->mode == kModeGraphics && view.until - view.from > SecondsToUnits(4))
      return &view;
  }
  return nullptr;
}

class InstalledWindow : public testing::TestWithParam<InstallKind> {};

TEST_P(InstalledWindow, ShowsTheOpenerFromAnEmptyDirectory) {
  const std::vector<ReferenceView> views = PlayReferenceShow(SecondsToUnits(20));
  const ReferenceView* opener = Opener(views);
  ASSERT_NE(opener, nullptr);
  const RgbImage expected = ExpectedWindow(opener->picture, kWindowWidth, kWindowHeight);

  const InstalledTree tree(GetParam());
  const ScratchDirectory elsewhere;
  XvfbServer server(kScreenWidth, kScreenHeight);
  XWindowManager manager(server.Name(), "demo", kWindowWidth, kWindowHeight);
  XClient client(server.Name());
  ChildStart start;
  start.program = tree.Program("demo").string();
  start.environment = {
      {"DISPLAY", server.Name()}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}};
  start.directory = elsewhere.Path().string();
  ChildProcess demo(start);
  const std::optional<MappedWindow> window = manager.WaitForWindow(kPatience);
  ASSERT_TRUE(window) << "no window titled demo; the program said: " << demo.Errors();

  // Screenshots until one shows the opener, or the show is well past it.
  const TestClock::time_point give_up = TestClock::now() + kPatience;
  bool seen = false;
  Difference nearest{255, 1, 1};
  while (!seen && TestClock::now() < give_up && !demo.WaitForErrors("Runtime error", {})) {
    const RgbImage shot = client.Capture(window->id);
    if (shot.width == kWindowWidth && shot.height == kWindowHeight) {
      const Difference difference = Compare(shot, expected);
      seen = Matches(difference);
      if (difference.mean < nearest.mean) nearest = difference;
    }
    if (!seen) std::this_thread::sleep_for(kShotInterval);
  }
  EXPECT_TRUE(seen) << "no screenshot showed the opener (nearest: mean " << nearest.mean
                    << ", far misses " << nearest.far_misses
                    << "); the program said: " << demo.Errors();
  client.Close(window->id);
  EXPECT_EQ(demo.WaitForExit(kPatience), 255) << demo.Errors();
}

INSTANTIATE_TEST_SUITE_P(Kinds, InstalledWindow,
                         testing::Values(InstallKind::kStaged, InstallKind::kPackage),
                         [](const auto& info) { return KindName(info.param); });
}  // namespace
