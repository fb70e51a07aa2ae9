// The show as a timeline on the page. The player runs the show on the page's
// one thread, each run on a fresh core (WebMachine), paced by the page's
// clock through the TimelinePlayer, which the viewer can pause, seek and
// speed up with the keys and the page's bar.
//
// No locks: the page's event handlers run only while the show sleeps in a
// wait, and what they change (keys, commands, the tab's visibility) is state
// that the wait reads when its sleep ends; each of them ends the sleep at
// once (PageSleep's wake-up), so a command is taken within the event's turn.
// After the show's end the player stays: a seek back plays it again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/player/timeline_player.h"
#include "platform/web/machine.h"

class WebPlayer {
 public:
  // `timeline` is the show's with no key pressed, worked out with the seed.
  // `display_changed` is called as each paced wait begins, and at the end.
  WebPlayer(const TimelinePlayer::Settings& settings, ShowTimeline timeline,
            std::function<void()> display_changed);

  // Plays `program`, runs after runs as the viewer seeks; returns only if the
  // page asks for nothing more (never, on a page that stays open).
  void Play(void (*program)());

  // --- Called by the run's core ------------------------------------------------
  // As each of the show's waits begins; returns when the wait is due to end
  // on the viewer's clock. It may end this run for a seek back (Replay).
  void Pace(WebMachine& core, TimeUnits until);
  // Console text, the `index`th write of its run: the page is given each
  // write once, however often the show is replayed past it.
  void EchoConsole(int64_t index, std::string_view cp437);
  // True once for a break made on the page; the core logs it at its instant.
  bool TakeBreak();
  void BreakTaken(TimeUnits instant) { timeline_.BreakTaken(instant); }

  // --- Called from the page's events, while the show sleeps --------------------
  void KeyEvent(uint8_t scan_code);
  void Command(const ViewerCommand& command);
  void MakeBreakPending();
  // The tab was hidden (held) or shown again.
  void Hold(bool held);
  // The canvas shows Display() now.
  void Presented();

  // What the canvas is to show: the display of the wait in progress (or of
  // the show's end), or nothing before the first wait.
  const DisplayState* Display() const;
  // The wait whose display that is, on the show's clock.
  TimeUnits ShownFrom() const { return timeline_.WaitFrom(); }
  TimeUnits ShownUntil() const { return timeline_.WaitUntil(); }
  // The instant the viewer's clock says is on view now.
  TimeUnits ShownInstant() const;
  bool Paused() const { return timeline_.Clock().Paused(); }
  int SpeedStep() const { return timeline_.Clock().SpeedStep(); }
  bool Ended() const { return ended_; }

 private:
  // Works out the timeline of the show with the key log as it is, and gives
  // it to the page.
  void WorkOutTimeline(void (*program)());
  // Gives the page the timeline.
  void TellTimeline() const;
  // After the show's end: waits for a seek back, which it throws as Replay.
  void WaitAtTheEnd();
  void ConsoleLine(const std::string& utf8);

  TimelinePlayer timeline_;
  std::function<void()> display_changed_;
  std::unique_ptr<WebMachine> core_;
  bool ended_ = false;
  // The show stands at a seek's target until the page has presented it.
  bool awaiting_present_ = false;
  bool break_pending_ = false;
  // Set when the run's scenes part from the timeline (after an Esc): the
  // timeline is worked out again at once, so the page's bar marks them right.
  bool timeline_outdated_ = false;
  int64_t console_writes_echoed_ = 0;
  std::string console_line_;  // UTF-8, up to the next line end
};
