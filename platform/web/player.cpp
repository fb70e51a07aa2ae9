#include "platform/web/player.h"

#include <cmath>

#include "platform/pc/cp437.h"
#include "platform/web/page.h"

namespace {
// A replay gives the page's events a turn this often, so that the newest
// seek reaches it (a drag along the bar, a held key): about a frame.
constexpr double kEventsLetInEverySeconds = 0.016;

// The scenes as the page reads them: "NAME INSTANT" a line.
std::string ScenesText(const ShowTimeline& timeline) {
  std::string text;
  for (const SceneMark& scene : timeline.scenes)
    text += scene.name + ' ' + std::to_string(scene.time) + '\n';
  return text;
}
}  // namespace

WebPlayer::WebPlayer(DisplayHandoff& handoff, uint32_t seed, ShowTimeline timeline, TimeUnits start)
    : first_timeline_(timeline),
      player_(*this, handoff, {seed, std::move(timeline), start, false, kPageStyle, ""}) {}

void WebPlayer::Play(void (*program)()) {
  TimelineChanged(first_timeline_);
  PageShowStarted();
  player_.Play(program);
}

double WebPlayer::Now() {
  return PageNow();
}

void WebPlayer::Sleep(std::unique_lock<std::mutex>& lock, double deadline) {
  lock.unlock();
  PageSleep(std::isinf(deadline) ? -1 : std::max(deadline - PageNow(), 0.0));
  events_let_in_at_ = PageNow();
  lock.lock();
}

void WebPlayer::Wake() {
  PageWake();
}

void WebPlayer::LetEventsIn() {
  const double now = PageNow();
  if (now - events_let_in_at_ < kEventsLetInEverySeconds) return;
  PageYield();
  events_let_in_at_ = PageNow();
}

void WebPlayer::ViewChanged() {
  told_instant_ = player_.View().instant;
  PagePlayerChanged();
}

void WebPlayer::Presented(uint64_t serial) {
  player_.Presented(serial);
  // The bar runs on its own while the show plays. Paused or at the end it
  // is told when a seek's picture has come, which moves the instant on view
  // into that picture's waits.
  const PlayerView view = player_.View();
  if ((view.paused || view.ended) && view.instant != told_instant_) ViewChanged();
}

void WebPlayer::TimelineChanged(const ShowTimeline& timeline) {
  PageTimeline(static_cast<double>(timeline.length), ScenesText(timeline).c_str());
}

void WebPlayer::ShowEnded(int exit_code, TimeUnits end) {
  if (!console_line_.empty()) PageConsoleLine(console_line_.c_str());
  console_line_.clear();
  PageShowEnded(exit_code, static_cast<double>(end));
}

void WebPlayer::EchoConsole(std::string_view cp437) {
  // The browser's console takes whole lines: CR is dropped, LF ends one.
  for (const char c : Cp437ToUtf8(cp437)) {
    if (c == '\n') {
      PageConsoleLine(console_line_.c_str());
      console_line_.clear();
    } else if (c != '\r') {
      console_line_ += c;
    }
  }
}

void WebPlayer::ErrorLine(std::string_view line, std::string_view) {
  PageErrorLine(std::string(line).c_str());
}

void WebPlayer::WarningLine(std::string_view line) {
  PageWarningLine(std::string(line).c_str());
}

void WebPlayer::MakeBreakPending() {
  break_pending_ = true;
  PageWake();
}

bool WebPlayer::TakeBreak() {
  const bool pending = break_pending_;
  break_pending_ = false;
  return pending;
}
