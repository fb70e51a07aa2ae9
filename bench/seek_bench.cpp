// How long the window's seeks take: from the viewer's key to the display at
// the target handed to the window, with the window's own player, the show's
// thread and its replays as the real program runs them (the window's present
// of the new picture is BM_PresentChangedFrame). The worst seeks replay the
// whole show: back from its end to near its end, and the first command of a
// play, which also works out the timeline.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "bench/bench_support.h"
#include "platform/host/player.h"
#include "platform/player/display_handoff.h"
#include "sequencer/program_frame.h"

namespace {
void NoWindowToWake() {}
constexpr auto kSettle = std::chrono::milliseconds(500);
constexpr auto kGiveUp = std::chrono::seconds(10);

// The show played by a player on a thread of its own, paused at its start.
class PausedShow {
 public:
  PausedShow()
      : handoff_(&NoWindowToWake),
        player_(handoff_, &NoWindowToWake, {kDefaultTimeOfDay}),
        show_([this] { player_.Play(RunProgram); }) {
    // The first command works out the timeline too; the figures are of the
    // seeks after it.
    player_.Command({ViewerCommand::kPlayPause});
    std::this_thread::sleep_for(kSettle);
  }
  ~PausedShow() {
    player_.Stop();
    show_.join();
  }

  // Gives the player `command` and returns once the window has been handed a
  // new display; the seconds that took.
  double Seek(const ViewerCommand& command) {
    uint64_t serial = 0;
    auto taken = std::make_unique<DisplayState>();
    handoff_.TakeNewer(*taken, &serial);
    const auto start = std::chrono::steady_clock::now();
    player_.Command(command);
    // A seek that changes nothing on view would never hand a display over.
    while (!handoff_.HasNewer(serial) && std::chrono::steady_clock::now() - start < kGiveUp)
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  DisplayHandoff handoff_;
  HostPlayer player_;
  std::thread show_;
};

// Each seek `there` timed, from where `back` goes; both change the display.
void BM_SeekToTheEndAndBack(benchmark::State& state, ViewerCommand there, ViewerCommand back) {
  if (!PicturesAtHand(state)) return;
  PausedShow show;
  show.Seek(there);
  show.Seek(back);
  for (auto _ : state) {
    state.SetIterationTime(show.Seek(there));
    state.PauseTiming();
    show.Seek(back);
    state.ResumeTiming();
  }
}
// From the start to the credits text: the whole show played on, unpaced.
BENCHMARK_CAPTURE(BM_SeekToTheEndAndBack, forward_over_the_whole_show,
                  ViewerCommand{ViewerCommand::kToEnd}, ViewerCommand{ViewerCommand::kToStart})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// From the credits text 5 s back: the whole show replayed from its start.
BENCHMARK_CAPTURE(BM_SeekToTheEndAndBack, back_from_the_end,
                  ViewerCommand{ViewerCommand::kSeekBy, -5}, ViewerCommand{ViewerCommand::kToEnd})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
}  // namespace
