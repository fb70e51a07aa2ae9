// How long the picture stops when the viewer asks for full screen: the real
// demo in a window on an X server of its own (Xvfb), in the wireframe, where
// every refresh shows a new picture; its drawings are timed through the X
// server's DAMAGE reports from half a second before F11 to a second after it,
// and the figure is the longest gap between two of them. With no window
// manager nobody answers the request; with one (the tests' own, which grants
// it at once) the window is given the whole screen.
#include <X11/keysym.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "tests/platform/host/full_screen_requests.h"
#include "tests/platform/host/x_display.h"
#include "tests/support/build_directory.h"
#include "tests/support/child_process.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(60);
constexpr auto kSettling = std::chrono::seconds(1);
constexpr auto kBeforeTheKey = std::chrono::milliseconds(500);
constexpr auto kAfterTheKey = std::chrono::seconds(1);

void BM_LongestGapAroundFullScreen(benchmark::State& state) {
  const bool with_manager = state.range(0) != 0;
  for (auto _ : state) {
    XvfbServer server(1280, 1024);
    std::optional<XWindowManager> manager;
    if (with_manager) manager.emplace(server.Name(), "demo", 0, 0);
    XClient client(server.Name());
    ChildStart start;
    start.program = (BuildDirectory() / "demo").string();
    start.arguments = {"--start", "40"};
    start.environment = DisplayEnvironment(server.Name());
    ChildProcess demo(start);
    const std::optional<Window> window = client.WaitForTopLevelWindow("demo", kPatience);
    if (!window) {
      state.SkipWithError("the window never came");
      return;
    }
    FullScreenRequests drawings(server.Name(), *window);
    drawings.DrawingTimes(Clock::now() + kSettling);
    std::vector<Clock::time_point> times = drawings.DrawingTimes(Clock::now() + kBeforeTheKey);
    client.Key(*window, XK_F11, true);
    client.Key(*window, XK_F11, false);
    const std::vector<Clock::time_point> after = drawings.DrawingTimes(Clock::now() + kAfterTheKey);
    times.insert(times.end(), after.begin(), after.end());
    Clock::duration longest = kBeforeTheKey + kAfterTheKey;
    if (times.size() >= 2) {
      longest = Clock::duration::zero();
      for (size_t i = 1; i < times.size(); ++i)
        longest = std::max(longest, times[i] - times[i - 1]);
    }
    state.SetIterationTime(std::chrono::duration<double>(longest).count());
    client.Close(*window);
    demo.WaitForExit(kPatience);
  }
}
BENCHMARK(BM_LongestGapAroundFullScreen)
    ->ArgName("window_manager")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
}  // namespace
