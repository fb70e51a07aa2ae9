// The window's seeks under a held key, as a viewer scrubs back through the
// show: the window's own player, the show's thread and its replays as the
// real program runs them, and the window's present loop on a window of the
// bench's own that presents at 60 Hz and reads the viewer's line as the real
// one does. The keys come at a keyboard's auto-repeat, 30 a second, from
// 2:40 with the show paused; each lands on the display presented, whose time
// the line says.
//
//   BM_OneSeekBack: one key, from the key to its picture presented: one
//     replay of the show up to 2:39, and a present.
//   BM_HeldKey: the longest any key waits for a picture of its target (or of
//     a later key's): the picture is never further behind the last key. Its
//     goal is one seek back's time.
//   BM_SeeksBackInABurst: 100 seeks back in 2 s; from the last key to the
//     picture of its target, after which the show's thread is idle.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "platform/host/player.h"
#include "platform/host/present_loop.h"
#include "platform/player/display_handoff.h"
#include "platform/player/show_timeline.h"
#include "sequencer/program_frame.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kRefresh = std::chrono::microseconds(16667);
constexpr auto kPatience = std::chrono::seconds(10);
constexpr double kFrom = 160;  // 2:40, where the keys start, paused
constexpr uint8_t kShiftScanCode = 0x2A;

// The time the viewer's line says ("\xBA 2:35.0 / 2:50.5  credits"), in
// seconds to its tenth; below 0 when it says none.
double LineTime(const std::string& line) {
  int minutes = 0, seconds = 0, tenths = 0;
  if (line.size() < 2 ||
      std::sscanf(line.c_str() + 2, "%d:%d.%d", &minutes, &seconds, &tenths) != 3)
    return -1;
  return minutes * 60 + seconds + tenths / 10.0;
}

struct Shown {
  Clock::time_point at;
  double line_time;
};

// The window: an event queue for the present loop to sleep on, presents
// that are only recorded, and the real player's line.
class BenchWindow final : public PresentWindow {
 public:
  void Attach(HostPlayer& player) { player_ = &player; }
  void Post() {
    {
      std::lock_guard lock(mutex_);
      posted_ = true;
    }
    changed_.notify_all();
  }
  void Close() {
    {
      std::lock_guard lock(mutex_);
      closed_ = posted_ = true;
    }
    changed_.notify_all();
  }

  void WaitForEvents(std::optional<HostClock::duration> timeout, WindowEvents* events) override {
    std::unique_lock lock(mutex_);
    if (timeout) {
      changed_.wait_for(lock, *timeout, [&] { return posted_; });
    } else {
      changed_.wait(lock, [&] { return posted_; });
    }
    Drain(events);
  }
  void TakeQueuedEvents(WindowEvents* events) override {
    std::lock_guard lock(mutex_);
    Drain(events);
  }
  void Present(const DisplayState&, bool, const ViewerLineView& line) override {
    std::lock_guard lock(mutex_);
    presents_.push_back({Clock::now(), LineTime(line.text)});
    changed_.notify_all();
  }
  ViewerLineView ViewerLine(HostClock::time_point now, uint64_t serial) override {
    return player_->ViewerLine(now, serial);
  }
  std::optional<HostClock::time_point> ViewerLineChangesAt(HostClock::time_point now,
                                                           uint64_t serial) override {
    return player_->ViewerLineChangesAt(now, serial);
  }
  void Presented(uint64_t serial) override { player_->Presented(serial); }
  HostClock::duration RefreshPeriod() const override { return kRefresh; }

  // Waits until a present shows `seconds` on the line; false after kPatience.
  bool WaitForLineTime(double seconds) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [&] {
      return !presents_.empty() && std::abs(presents_.back().line_time - seconds) < 0.05;
    });
  }
  std::vector<Shown> Presents() {
    std::lock_guard lock(mutex_);
    return {presents_.begin(), presents_.end()};
  }

 private:
  void Drain(WindowEvents* events) {
    if (closed_) events->closed = true;
    // Every post is the handoff's wake-up or the line's: the loop looks at both.
    if (posted_) events->wake_up = true;
    posted_ = false;
  }

  HostPlayer* player_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool posted_ = false;
  bool closed_ = false;
  std::deque<Shown> presents_;
};

BenchWindow* the_window = nullptr;
void PostToTheWindow() {
  the_window->Post();
}

const ShowTimeline& TheTimeline() {
  static const ShowTimeline timeline = WorkOutTimeline(RunProgram, kDefaultTimeOfDay, KeyLog());
  return timeline;
}

// A key as pressed: when, and where it sends the show.
struct Key {
  Clock::time_point at;
  double target;
};

// The show in the window's player, with the present loop on its own
// thread, as `demo` plays it (the timeline worked out at the start).
class ScrubbedShow {
 public:
  ScrubbedShow()
      : handoff_(&PostToTheWindow),
        player_(handoff_, &PostToTheWindow, {kDefaultTimeOfDay, TheTimeline()}) {
    the_window = &window_;
    window_.Attach(player_);
    show_ = std::thread([this] { player_.Play(RunProgram); });
    loop_ = std::thread([this] {
      auto shown = std::make_unique<DisplayState>();
      RunPresentLoop(window_, handoff_, *shown);
    });
  }
  ~ScrubbedShow() {
    window_.Close();
    loop_.join();
    player_.Stop();
    show_.join();
  }

  // Pauses at 2:40; false when its picture never came.
  bool PauseThere() {
    player_.Command({ViewerCommand::kSeekTo, 0, SecondsToUnits(kFrom)});
    player_.Command({ViewerCommand::kPlayPause});
    return window_.WaitForLineTime(kFrom);
  }
  // `presses` seeks `seconds` back, `per_second` a second, with Shift held
  // down first when `shift`.
  std::vector<Key> Press(int presses, int seconds, double per_second, bool shift) {
    std::vector<Key> keys;
    if (shift) player_.KeyEvent(kShiftScanCode);
    const Clock::time_point start = Clock::now();
    double target = kFrom;
    for (int n = 0; n < presses; ++n) {
      std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(n / per_second)));
      target = std::max(0.0, target - seconds);
      keys.push_back({Clock::now(), target});
      player_.Command({ViewerCommand::kSeekBy, -seconds});
    }
    return keys;
  }
  BenchWindow& Window() { return window_; }

 private:
  BenchWindow window_;
  DisplayHandoff handoff_;
  HostPlayer player_;
  std::thread show_;
  std::thread loop_;
};

// The first present at or after `after` whose line says `target` or less
// (the keys go back, so a later key's picture says less).
std::optional<Clock::time_point> PresentedBy(const std::vector<Shown>& presents,
                                             Clock::time_point after, double target) {
  for (const Shown& present : presents) {
    if (present.at >= after && present.line_time >= 0 && present.line_time <= target + 0.05)
      return present.at;
  }
  return std::nullopt;
}

double Seconds(Clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

// Scrubs back from 2:40 and gives how long each key waited for a picture of
// its target or a later one, and how long after the last key its picture
// came; false, with the benchmark failed, when a picture never came.
bool Scrub(benchmark::State& state, int presses, int seconds, double per_second, bool shift,
           std::vector<double>* waits, double* after_the_last) {
  ScrubbedShow show;
  if (!show.PauseThere()) {
    state.SkipWithError("the picture at 2:40 never came");
    return false;
  }
  const std::vector<Key> keys = show.Press(presses, seconds, per_second, shift);
  if (!show.Window().WaitForLineTime(keys.back().target)) {
    state.SkipWithError("the last key's picture never came");
    return false;
  }
  const std::vector<Shown> presents = show.Window().Presents();
  waits->clear();
  for (const Key& key : keys) {
    const std::optional<Clock::time_point> shown = PresentedBy(presents, key.at, key.target);
    if (!shown) {
      state.SkipWithError("a key's picture never came");
      return false;
    }
    waits->push_back(Seconds(*shown - key.at));
  }
  *after_the_last = waits->back();
  return true;
}

// Holding a key at a keyboard's auto-repeat for `presses` presses.
void BM_HeldKey(benchmark::State& state, int presses, int seconds, bool shift) {
  if (!PicturesAtHand(state)) return;
  constexpr double kAutoRepeat = 30;
  for (auto _ : state) {
    std::vector<double> waits;
    double after_the_last = 0;
    if (!Scrub(state, presses, seconds, kAutoRepeat, shift, &waits, &after_the_last)) return;
    std::sort(waits.begin(), waits.end());
    state.SetIterationTime(waits.back());
    state.counters["median_wait_ms"] = waits[waits.size() / 2] * 1e3;
  }
}
// Left from 2:40 for a second: 30 keys, 150 s back.
BENCHMARK_CAPTURE(BM_HeldKey, left, 30, 5, false)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Shift+Left from 2:40 for two seconds: 60 keys, 60 s back.
BENCHMARK_CAPTURE(BM_HeldKey, shift_left, 60, 1, true)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One Shift+Left from 2:40, to its picture presented: one replay of most of
// the show, the limit the held keys are held to.
void BM_OneSeekBack(benchmark::State& state) {
  if (!PicturesAtHand(state)) return;
  for (auto _ : state) {
    std::vector<double> waits;
    double after_the_last = 0;
    if (!Scrub(state, 1, 1, 1, false, &waits, &after_the_last)) return;
    state.SetIterationTime(after_the_last);
  }
}
BENCHMARK(BM_OneSeekBack)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// 100 Shift+Left in 2 s, from 2:40 to 1:00: from the last key to its picture.
void BM_SeeksBackInABurst(benchmark::State& state) {
  if (!PicturesAtHand(state)) return;
  constexpr int kSeeks = 100;
  constexpr double kPerSecond = 50;
  for (auto _ : state) {
    std::vector<double> waits;
    double after_the_last = 0;
    if (!Scrub(state, kSeeks, 1, kPerSecond, true, &waits, &after_the_last)) return;
    state.SetIterationTime(after_the_last);
    state.counters["longest_wait_ms"] = *std::max_element(waits.begin(), waits.end()) * 1e3;
  }
}
BENCHMARK(BM_SeeksBackInABurst)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace
