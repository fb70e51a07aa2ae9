// The window resized, and switched to full screen, while the picture stands
// still (the opener, held for 8 s): the window shows the picture again,
// whole, at its new size, before the show changes it. A window that drew
// only what the show offered anew would stay black, or keep the picture at
// its old size, until the picture changed.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "reference_views.h"
#include "tests/support/build_directory.h"
#include "tests/support/child_process.h"
#include "x_display.h"

namespace {
constexpr auto kPatience = std::chrono::seconds(60);
constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
// How far behind the virtual machine's schedule the window's show may be.
constexpr double kLagAllowanceSeconds = 1.5;
constexpr auto kShotGap = std::chrono::milliseconds(50);

// The opener: the first picture the show holds for seconds, and when, in
// seconds from the banner's first line.
struct HeldPicture {
  RgbImage picture;
  double from_seconds = 0, until_seconds = 0;
};
HeldPicture Opener() {
  for (const ReferenceView& view : PlayReferenceShow(SecondsToUnits(20))) {
    if (view.state->mode == kModeGraphics && view.until - view.from > SecondsToUnits(4))
      return {view.picture, UnitsToSeconds(view.from), UnitsToSeconds(view.until)};
  }
  return {};
}

class StillPicture : public ::testing::TestWithParam<const char*> {
 protected:
  // Takes screenshots until one at `width` x `height` shows the opener whole;
  // false once the opener's hold is over (on the show's clock, counted from
  // the banner's first line) and the picture may have changed.
  bool ShowsTheOpener(XClient& client, Window window, int width, int height) {
    const TestClock::time_point hold_over =
        first_line_ + std::chrono::duration_cast<TestClock::duration>(std::chrono::duration<double>(
                          opener_.until_seconds + kLagAllowanceSeconds));
    RgbImage& expected = expected_[{width, height}];
    if (expected.pixels.empty()) expected = ExpectedWindow(opener_.picture, width, height);
    while (TestClock::now() < hold_over) {
      const RgbImage shot = client.Capture(window);
      if (shot.width == width && shot.height == height && Matches(Compare(shot, expected)))
        return true;
      std::this_thread::sleep_for(kShotGap);
    }
    return false;
  }

  HeldPicture opener_ = Opener();
  TestClock::time_point first_line_;
  std::map<std::pair<int, int>, RgbImage> expected_;  // by window size
};

TEST_P(StillPicture, AResizeAndFullScreenShowItWholeAtTheNewSize) {
  ASSERT_FALSE(opener_.picture.pixels.empty()) << "no held picture in the show";
  XvfbServer server(kScreenWidth, kScreenHeight);
  XWindowManager manager(server.Name(), "demo", 0, 0);
  XClient client(server.Name());
  std::map<std::string, std::string> environment = DisplayEnvironment(server.Name());
  environment["SDL_RENDER_DRIVER"] = GetParam();
  ChildProcess demo((BuildDirectory() / "demo").string(), environment);
  const std::optional<MappedWindow> window = manager.WaitForWindow(kPatience);
  ASSERT_TRUE(window) << demo.Errors();
  ASSERT_TRUE(demo.WaitForOutput("Probing", kPatience)) << demo.Errors();
  first_line_ = demo.OutputPieces().front().arrived;
  // Not before the opener is on: the steps below must all fall in its hold.
  std::this_thread::sleep_until(first_line_ +
                                std::chrono::duration_cast<TestClock::duration>(
                                    std::chrono::duration<double>(opener_.from_seconds)));
  ASSERT_TRUE(ShowsTheOpener(client, window->id, window->asked_width, window->asked_height))
      << "the window never showed the opener";

  client.Resize(window->id, 1120, 630);
  EXPECT_TRUE(ShowsTheOpener(client, window->id, 1120, 630)) << "after a resize";

  client.Key(window->id, XK_F11, true);
  client.Key(window->id, XK_F11, false);
  EXPECT_TRUE(ShowsTheOpener(client, window->id, kScreenWidth, kScreenHeight)) << "in full screen";

  client.Close(window->id);
  EXPECT_EQ(demo.WaitForExit(kPatience), 255) << demo.Errors();
}

INSTANTIATE_TEST_SUITE_P(Renderers, StillPicture, ::testing::Values("opengl", "software"),
                         [](const auto& info) { return std::string(info.param); });
}  // namespace
