// What the timeline player's table plays: a short show of the test's own,
// whose every display says the instant it was drawn at, and a paced machine
// of the test's own (a clock that moves only when the player sleeps or a
// replay passes a wait, a presenter that takes the newest display each time
// the player sleeps), which takes a row's steps at their moments and keeps
// what the viewer saw.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/player/timeline_player.h"

inline constexpr uint32_t kShowSeed = 1234;
inline constexpr int kRowOverCode = 99;  // the Stop that ends each row
inline constexpr int kStoppedCode = 98;  // a Stop of a row's own

// --- The show: 10 s, its instants exact -----------------------------------------
//   0 s    banner: "Hello", at 0.5 s "World" (text mode)
//   1 s    pictures: a frame every 100 ms, until Esc (read at each frame) or 7 s;
//          a warning as they begin
//   7 s    credits: a frame every 100 ms for 2 s
//   9 s    "Thanks" (text mode), and the end 1 s later
// Each frame holds the instant it was drawn at and its scene.
void TheShow();
// The runs of the show since the counts were last set to 0.
struct ShowRuns {
  int runs = 0;      // the player's own
  int dry_runs = 0;  // the silent runs that work out a timeline
};
extern ShowRuns show_runs;

// What a display shows, in words: "Hello|World" (the text screen's lines),
// "pictures 3.4" (the frame drawn at 3.4 s).
std::string Described(const DisplayState& display);

// What the viewer sees at a moment of a row: what is not given is not looked at.
struct Look {
  Look() = default;
  Look(std::string display, std::optional<std::string> line, std::optional<double> instant,
       std::optional<int> runs = std::nullopt, std::optional<int> dry_runs = std::nullopt,
       std::optional<bool> ended = std::nullopt)
      : display(std::move(display)),
        line(std::move(line)),
        instant(instant),
        runs(runs),
        dry_runs(dry_runs),
        ended(ended) {}
  std::string display;              // the presented display, Described
  std::optional<std::string> line;  // the viewer's line
  std::optional<double> instant;    // the instant on view, in seconds, to a microsecond
  std::optional<int> runs;          // runs the player has started by then
  std::optional<int> dry_runs;
  std::optional<bool> ended;  // the player says the show has ended and it stays
};

// One thing that happens at a moment of the pacing clock.
struct Step {
  enum What {
    kKey,
    kScanCode,
    kBreak,
    kHide,
    kPresenter,
    kPresenterLags,
    kSuspend,
    kStop,
    kLook,
    kLookAtOffer,
    kIdle
  } what;
  double at = 0;
  std::string key = {};  // kKey: the key's name, "Shift+" before it with Shift
  int value = 0;         // kScanCode: the code; kHide, kPresenter: on or off
  double seconds = 0;    // kSuspend: how long the machine was away
  Look look = {};
};
inline Step Press(double at, std::string key) {
  return {.what = Step::kKey, .at = at, .key = std::move(key)};
}
inline Step ScanCode(double at, uint8_t code) {
  return {.what = Step::kScanCode, .at = at, .value = code};
}
inline Step Break(double at) {
  return {.what = Step::kBreak, .at = at};
}
inline Step Hidden(double at, bool hidden) {
  return {.what = Step::kHide, .at = at, .value = hidden};
}
inline Step PresenterRuns(double at, bool runs) {
  return {.what = Step::kPresenter, .at = at, .value = runs};
}
// The presenter says it presented the copy it took the time before: a
// window that takes a copy and presents it a refresh later.
inline Step PresenterLags(double at, bool lags) {
  return {.what = Step::kPresenterLags, .at = at, .value = lags};
}
// The window is closed.
inline Step Stopped(double at) {
  return {.what = Step::kStop, .at = at};
}
inline Step Suspended(double at, double seconds) {
  return {.what = Step::kSuspend, .at = at, .seconds = seconds};
}
inline Step LookAt(double at, Look look) {
  return {.what = Step::kLook, .at = at, .look = std::move(look)};
}
// The next copy offered after `at` is presented and looked at the moment it
// is offered, before the show goes on: a presenter on another thread that
// comes at the worst time.
inline Step LookAtNextOffer(double at, Look look) {
  return {.what = Step::kLookAtOffer, .at = at, .look = std::move(look)};
}
// Nothing happens: the row goes on until then.
inline Step Until(double at) {
  return {.what = Step::kIdle, .at = at};
}

// The paced machine of the test. Its clock moves when the player sleeps, to
// the sleep's end or to the row's next step, whichever comes first, and as
// a run played unpaced passes its waits. Its presenter takes the newest copy
// each time the player sleeps (unless stalled), as a window's present loop
// does, and says so.
class FakePacedMachine final : public PlayerMachine {
 public:
  // The row's `steps`; a wait of a run played unpaced costs `unpaced_wait`
  // seconds of the pacing clock.
  FakePacedMachine(std::vector<Step> steps, double unpaced_wait)
      : steps_(std::move(steps)), unpaced_wait_(unpaced_wait) {
    std::stable_sort(steps_.begin(), steps_.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at; });
  }
  void Attach(TimelinePlayer& player) {
    player_ = &player;
    offering_ = this;
  }
  DisplayHandoff& Handoff() { return handoff_; }
  const std::string& Terminal() const { return terminal_; }
  std::optional<double> EndedAt() const { return ended_at_; }
  const std::vector<Look>& Seen() const { return seen_; }
  int Warnings() const { return warnings_; }

  double Now() override { return now_; }
  void Sleep(std::unique_lock<std::mutex>& lock, double deadline) override {
    lock.unlock();
    woken_ = false;
    Present();
    while (!woken_) {
      const double next = NextStepAt();
      if (next > deadline) {
        now_ = std::max(now_, deadline);
        break;
      }
      now_ = std::max(now_, next);
      RunNextStep();
    }
    lock.lock();
  }
  void Wake() override { woken_ = true; }
  void LetEventsIn() override {
    now_ += unpaced_wait_;
    while (NextStepAt() <= now_)
      RunNextStep();
  }
  void ViewChanged() override {}
  void ShowEnded(int, TimeUnits end) override { ended_at_ = UnitsToSeconds(end); }
  void EchoConsole(std::string_view cp437) override { terminal_ += cp437; }
  void ErrorLine(std::string_view, std::string_view) override {}
  void WarningLine(std::string_view) override { ++warnings_; }
  bool TakeBreak() override { return std::exchange(break_made_, false); }

 private:
  // The row ends this long after its last step.
  static constexpr double kRowEndsAfter = 0.001;

  double NextStepAt() const {
    if (next_step_ < steps_.size()) return steps_[next_step_].at;
    return stopped_ ? std::numeric_limits<double>::infinity()
                    : (steps_.empty() ? 0 : steps_.back().at) + kRowEndsAfter;
  }
  void RunNextStep() {
    if (next_step_ < steps_.size()) {
      Take(steps_[next_step_++]);
    } else if (!stopped_) {
      stopped_ = true;
      player_->Stop(kRowOverCode);
    }
  }
  void Present() {
    if (!presenter_runs_) return;
    const uint64_t taken_before = shown_serial_;
    handoff_.TakeNewer(*shown_, &shown_serial_);
    player_->Presented(presenter_lags_ ? taken_before : shown_serial_);
  }
  void Take(const Step& step) {
    switch (step.what) {
      case Step::kKey: {
        const bool shift = step.key.rfind("Shift+", 0) == 0;
        const std::optional<ViewerCommand> command =
            ViewerCommandOfKey(shift ? step.key.substr(6) : step.key, {.shift = shift});
        ASSERT_TRUE(command) << step.key;
        player_->Command(*command);
        break;
      }
      case Step::kScanCode:
        player_->KeyEvent(static_cast<uint8_t>(step.value));
        break;
      case Step::kBreak:
        break_made_ = true;
        break;
      case Step::kHide:
        player_->Hide(step.value != 0);
        break;
      case Step::kPresenter:
        presenter_runs_ = step.value != 0;
        Present();
        break;
      case Step::kPresenterLags:
        presenter_lags_ = step.value != 0;
        Present();
        break;
      case Step::kSuspend:
        now_ += step.seconds;
        break;
      case Step::kStop:
        player_->Stop(kStoppedCode);
        break;
      case Step::kLook:
        TakeLook();
        break;
      case Step::kLookAtOffer:
        look_at_offer_ = true;
        break;
      case Step::kIdle:
        break;
    }
  }

  void TakeLook() {
    const PlayerView view = player_->View(shown_serial_);
    seen_.push_back({Described(*shown_), view.line, UnitsToSeconds(view.instant), show_runs.runs,
                     show_runs.dry_runs, view.ended});
  }
  // The handoff's wake-up, called as a copy is offered, without the player's lock.
  static void Offered() {
    FakePacedMachine& machine = *offering_;
    machine.handoff_.WakeUpTaken();
    if (!machine.look_at_offer_) return;
    machine.look_at_offer_ = false;
    machine.handoff_.TakeNewer(*machine.shown_, &machine.shown_serial_);
    machine.player_->Presented(machine.shown_serial_);
    machine.TakeLook();
  }

  static inline FakePacedMachine* offering_ = nullptr;
  std::vector<Step> steps_;
  const double unpaced_wait_;
  size_t next_step_ = 0;
  bool stopped_ = false;
  TimelinePlayer* player_ = nullptr;
  DisplayHandoff handoff_{&Offered};
  std::unique_ptr<DisplayState> shown_ = std::make_unique<DisplayState>();
  uint64_t shown_serial_ = 0;
  double now_ = 0;
  bool woken_ = false;
  bool presenter_runs_ = true;
  bool presenter_lags_ = false;
  bool look_at_offer_ = false;
  int warnings_ = 0;
  bool break_made_ = false;
  std::string terminal_;
  std::optional<double> ended_at_;
  std::vector<Look> seen_;
};
