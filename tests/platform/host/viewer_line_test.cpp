// The viewer's line in the real window, at the sizes a viewer gives it: the
// whole window, line and all, is the capture's display at the paused instant
// with the whole line drawn over it in the picture's own pixels, scaled to
// the window as the picture is; at the closing picture the line is over the
// top of it, and the credits text below is whole.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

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
constexpr uint32_t kSeed = 4242424;
constexpr auto kPatience = std::chrono::seconds(60);
// A seek may replay the whole show first, and a key may wait for a busy machine.
constexpr auto kPictureWait = std::chrono::seconds(15);
constexpr int kSlowest = -3;  // 1/8x, the longest speed on the line

// The capture's display at `instant` with the line the paused window shows
// there at 1/8x drawn over it.
RgbImage PictureWithTheLine(TimeUnits instant, const ShowTimeline& timeline) {
  VirtualMachine machine;
  SetUpShow(machine, {kSeed, std::nullopt});
  std::unique_ptr<DisplayState> display;
  machine.ProbeAt(instant, [&](const DisplayFrame& frame) {
    display = std::make_unique<DisplayState>(frame.state);
  });
  machine.Run(RunProgram);
  RgbImage picture = RenderDisplay(*display);
  DrawViewerLine(
      {ViewerLine(true, instant, timeline, kSlowest), ViewerLinePlaceAt(instant, timeline)},
      picture);
  return picture;
}

void Press(XClient& client, Window window, KeySym key) {
  client.Key(window, key, true);
  client.Key(window, key, false);
}

// Gives the window `width` x `height` and waits until it shows `expected`
// there, pixel for pixel.
::testing::AssertionResult ShowsAtSize(XClient& client, Window window, const RgbImage& picture,
                                       int width, int height) {
  client.Resize(window, width, height);
  const RgbImage expected = ExpectedWindow(picture, width, height);
  const TestClock::time_point give_up = TestClock::now() + kPictureWait;
  RgbImage shot;
  while (TestClock::now() < give_up) {
    shot = client.Capture(window);
    if (shot.width == width && shot.height == height && shot.pixels == expected.pixels)
      return ::testing::AssertionSuccess();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const Difference difference = Compare(shot, expected);
  return ::testing::AssertionFailure()
         << "at " << width << "x" << height << " the last shot (" << shot.width << "x"
         << shot.height << ") is off by " << difference.mean << " on average";
}

TEST(ViewerLineInTheWindow, TheWholeLineIsOnThePictureAtEverySize) {
  VirtualMachine machine;
  SetUpShow(machine, {kSeed, std::nullopt});
  machine.Run(RunProgram);
  const ShowTimeline timeline{machine.SceneMarks(), machine.Now()};

  XvfbServer server(1920, 1280);
  XWindowManager manager(server.Name(), "demo", 800, 600);
  XClient client(server.Name());
  ChildStart start;
  start.program = (BuildDirectory() / "demo").string();
  start.arguments = {"--seed", std::to_string(kSeed)};
  start.directory = BuildDirectory().string();
  // SDL's own scaling on the processor is the capture's, pixel for pixel.
  start.environment = DisplayEnvironment(server.Name());
  start.environment["SDL_RENDER_DRIVER"] = "software";
  ChildProcess demo(start);
  const std::optional<MappedWindow> window = manager.WaitForWindow(kPatience);
  ASSERT_TRUE(window) << demo.Errors();
  ASSERT_TRUE(demo.WaitForOutput("\n", kPatience)) << demo.Errors();

  // Paused in the wireframe at 1/8x: the longest line the show gives.
  Press(client, window->id, XK_space);
  Press(client, window->id, XK_4);
  for (int step = 0; step > kSlowest; --step)
    Press(client, window->id, XK_bracketleft);
  const TimeUnits wireframe = SeekTarget({ViewerCommand::kToTenth, 4}, 0, timeline);
  ASSERT_EQ(timeline.SceneAt(wireframe), "wireframe");
  const RgbImage picture = PictureWithTheLine(wireframe, timeline);
  struct Size {
    int width, height;
  };
  // The heights that are whole multiples of the picture's 200 rows, wider
  // and narrower than 4:3, and odd sizes.
  for (const Size size : {Size{320, 200}, Size{533, 400}, Size{800, 600}, Size{1600, 1200},
                          Size{700, 400}, Size{701, 523}, Size{427, 641}, Size{1111, 833}}) {
    EXPECT_TRUE(ShowsAtSize(client, window->id, picture, size.width, size.height));
  }

  // The closing picture: the line over its top, the credits text whole.
  Press(client, window->id, XK_End);
  const TimeUnits end = SeekTarget({ViewerCommand::kToEnd}, 0, timeline);
  ASSERT_EQ(ViewerLinePlaceAt(end, timeline), ViewerLinePlace::kTop);
  EXPECT_TRUE(ShowsAtSize(client, window->id, PictureWithTheLine(end, timeline), 800, 600));

  client.Close(window->id);
  EXPECT_EQ(demo.WaitForExit(kPatience), 255) << demo.Errors();
}
}  // namespace
