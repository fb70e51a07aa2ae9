#include "platform/web/player.h"

#include "platform/pc/cp437.h"
#include "platform/web/page.h"

namespace {
// A page that falls further behind the show than this (a page the browser
// gave no turn for a while) does not race to catch up: the show goes on from
// there, this far behind.
constexpr double kMostBehindSeconds = 0.1;

// The scenes as the page reads them: "NAME INSTANT" a line.
std::string ScenesText(const ShowTimeline& timeline) {
  std::string text;
  for (const SceneMark& scene : timeline.scenes)
    text += scene.name + ' ' + std::to_string(scene.time) + '\n';
  return text;
}

// True when the run has marked a scene that the timeline does not have at
// that instant: the timeline no longer tells this run's show.
bool PartsFrom(const std::vector<SceneMark>& marked, const ShowTimeline& timeline) {
  if (marked.size() > timeline.scenes.size()) return true;
  return !marked.empty() && marked.back() != timeline.scenes[marked.size() - 1];
}
}  // namespace

WebPlayer::WebPlayer(const TimelinePlayer::Settings& settings, ShowTimeline timeline,
                     std::function<void()> display_changed)
    : timeline_(settings), display_changed_(std::move(display_changed)) {
  timeline_.TimelineWorkedOut(std::move(timeline), timeline_.Log().Version());
}

void WebPlayer::TellTimeline() const {
  const ShowTimeline& timeline = *timeline_.Timeline();
  PageTimeline(static_cast<double>(timeline.length), ScenesText(timeline).c_str());
}

void WebPlayer::WorkOutTimeline(void (*program)()) {
  const KeyLog& log = timeline_.Log();
  timeline_.TimelineWorkedOut(::WorkOutTimeline(program, timeline_.Seed(), log), log.Version());
  TellTimeline();
  timeline_outdated_ = false;
}

void WebPlayer::Play(void (*program)()) {
  TellTimeline();
  PageShowStarted();
  for (;;) {
    // The page's bar shows the timeline, and the viewer's commands go by it:
    // it is worked out again when it no longer holds.
    if (timeline_.TimelineStale() || timeline_outdated_) WorkOutTimeline(program);
    core_ = std::make_unique<WebMachine>(*this);
    if (ended_) {
      ended_ = false;
      PagePlayerChanged();
    }
    // A run from the start is paced from now.
    timeline_.StartRun(*core_, PageNow());
    try {
      const int code = RunOnMachine(*core_, program);
      if (!console_line_.empty()) ConsoleLine(console_line_);
      console_line_.clear();
      ended_ = true;
      // The run that ended is this log's show: its own scenes and length.
      timeline_.TimelineWorkedOut({core_->SceneMarks(), core_->Now()}, timeline_.Log().Version());
      TellTimeline();
      PageShowEnded(code, static_cast<double>(core_->Now()));
      WaitAtTheEnd();
    } catch (const TimelinePlayer::Replay& replay) {
      timeline_.Replaying(replay);
    }
  }
}

void WebPlayer::Pace(WebMachine& core, TimeUnits until) {
  const bool replaying = timeline_.SeekingForward();
  if (!timeline_.Paced(core, until, PageNow())) return;
  if (timeline_.TimelineStale() && PartsFrom(core.SceneMarks(), *timeline_.Timeline())) {
    // An Esc moved the scenes: the show is played again to here with the
    // timeline worked out anew.
    timeline_outdated_ = true;
    throw TimelinePlayer::Replay{core.Now()};
  }
  if (replaying) {
    // The target of a seek is presented before the show moves on from it,
    // however late the page's next animation frame comes.
    timeline_.Hold(true, PageNow());
    awaiting_present_ = true;
  }
  display_changed_();
  for (;;) {
    const double now = PageNow();
    timeline_.DeliverInput(core);
    if (timeline_.HasCommands()) {
      timeline_.TakeCommands(core, until, now);
      PagePlayerChanged();
      if (timeline_.SeekingForward()) return;  // past this wait
      continue;
    }
    if (timeline_.WaitOver(until, now, kMostBehindSeconds)) return;
    PageSleep(timeline_.Clock().Paused() ? -1 : timeline_.WhenDue(until) - now);
  }
}

void WebPlayer::WaitAtTheEnd() {
  const TimeUnits end = core_->Now();
  timeline_.Paced(*core_, end, PageNow());
  display_changed_();
  for (;;) {
    // A seek back throws Replay; nothing else moves the show past its end.
    if (timeline_.HasCommands()) {
      timeline_.TakeCommands(*core_, end, PageNow());
      PagePlayerChanged();
    }
    PageSleep(-1);
  }
}

void WebPlayer::EchoConsole(int64_t index, std::string_view cp437) {
  if (index < console_writes_echoed_) return;
  console_writes_echoed_ = index + 1;
  // The browser's console takes whole lines: CR is dropped, LF ends one.
  for (const char c : Cp437ToUtf8(cp437)) {
    if (c == '\n') {
      ConsoleLine(console_line_);
      console_line_.clear();
    } else if (c != '\r') {
      console_line_ += c;
    }
  }
}

void WebPlayer::ConsoleLine(const std::string& utf8) {
  PageConsoleLine(utf8.c_str());
}

bool WebPlayer::TakeBreak() {
  const bool pending = break_pending_;
  break_pending_ = false;
  return pending;
}

void WebPlayer::KeyEvent(uint8_t scan_code) {
  timeline_.KeyEvent(scan_code, PageNow());
  PageWake();
}

void WebPlayer::Command(const ViewerCommand& command) {
  timeline_.Command(command);
  PageWake();
}

void WebPlayer::MakeBreakPending() {
  break_pending_ = true;
  PageWake();
}

void WebPlayer::Hold(bool held) {
  timeline_.Hold(held, PageNow());
  PagePlayerChanged();
  PageWake();
}

void WebPlayer::Presented() {
  if (!awaiting_present_) return;
  awaiting_present_ = false;
  Hold(false);
}

const DisplayState* WebPlayer::Display() const {
  return core_ ? &core_->Display() : nullptr;
}

TimeUnits WebPlayer::ShownInstant() const {
  return timeline_.ShownInstant(PageNow());
}
