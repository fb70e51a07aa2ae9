// The show as a timeline on the page: the timeline player
// (platform/player/timeline_player.h) with the page's side of it.
//
// Runs on: the page's worker's one thread (Asyncify); the show's waits sleep
//          by giving the thread back to the worker's event loop, and the
//          page's messages (its keys, its bar's commands) are handled only
//          while it sleeps: they change the player's state and end the sleep
//          at once (PageWake), so a command is taken within the message's
//          turn. A run played unpaced (a replay) gives them a turn now and
//          then, so the newest seek reaches it. The page's own thread never
//          waits for the show.
// Shows:   the display through the handoff to the page's canvas at the next
//          animation frame (PageView); the bar reads the player's view; the
//          console's lines go to the browser's console, the error line to
//          the page. After the show's end the player stays: a seek back
//          plays it again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/player/display_handoff.h"
#include "platform/player/timeline_player.h"

class WebPlayer final : private PlayerMachine {
 public:
  // `timeline` is the show's with no key pressed, worked out with the seed.
  WebPlayer(DisplayHandoff& handoff, uint32_t seed, ShowTimeline timeline, TimeUnits start);

  // Tells the page the timeline and that the show has started, then plays
  // `program`, runs after runs as the viewer seeks; returns only if the page
  // asks for nothing more (never, on a page that stays open).
  void Play(void (*program)());

  // --- Called from the page's messages, while the show sleeps -----------------
  void KeyEvent(uint8_t scan_code) { player_.KeyEvent(scan_code); }
  void Command(const ViewerCommand& command) { player_.Command(command); }
  void MakeBreakPending();
  // The tab was hidden or shown again.
  void Hide(bool hidden) { player_.Hide(hidden); }
  // The canvas shows the handoff's copy `serial` now.
  void Presented(uint64_t serial);
  // What the bar shows, with the copy presented last or with `serial`.
  PlayerView View() { return player_.View(); }
  PlayerView View(uint64_t serial) { return player_.View(serial); }

 private:
  // --- PlayerMachine --------------------------------------------------------
  double Now() override;
  void Sleep(std::unique_lock<std::mutex>& lock, double deadline) override;
  void Wake() override;
  void LetEventsIn() override;
  void ViewChanged() override;
  void TimelineChanged(const ShowTimeline& timeline) override;
  void ShowEnded(int exit_code, TimeUnits end) override;
  void EchoConsole(std::string_view cp437) override;
  void ErrorLine(std::string_view line, std::string_view missing_picture) override;
  void WarningLine(std::string_view line) override;
  bool TakeBreak() override;

  bool break_pending_ = false;
  TimeUnits told_instant_ = -1;  // the instant on view when the page was told last
  double events_let_in_at_ = 0;  // when the page's events last had a turn
  std::string console_line_;     // UTF-8, up to the next line end
  const ShowTimeline first_timeline_;
  TimelinePlayer player_;
};
