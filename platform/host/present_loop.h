// The window thread's loop, apart from SDL: when to sleep and for how long,
// when to take the show's newest copy of the display, and when to present.
// The newest copy is presented at most once per refresh of the host's
// display and within one refresh of being offered; nothing is presented when
// nothing changed, and the loop sleeps in the window's event queue between.
#pragma once

#include <optional>

#include "platform/host/clock.h"
#include "platform/pc/display_state.h"
#include "platform/player/display_handoff.h"
#include "platform/player/viewer_line_render.h"

// What the window's events have told the loop since it last looked.
struct WindowEvents {
  bool wake_up = false;     // the handoff's wake-up came out of the queue
  bool redraw = false;      // the shown copy must be drawn again (resize, exposure)
  bool remade = false;      // the textures were made anew and are empty
  bool closed = false;      // the program is to end at once
  bool show_ended = false;  // the show's thread has ended
};

// The window as the loop drives it; the host's is SDL's, a test's its own.
class PresentWindow {
 public:
  virtual ~PresentWindow() = default;
  // Sleeps until an event is queued or `timeout` has passed (nullopt: no
  // limit), then takes every queued event into `events`.
  virtual void WaitForEvents(std::optional<HostClock::duration> timeout, WindowEvents* events) = 0;
  // Takes every queued event into `events` without waiting.
  virtual void TakeQueuedEvents(WindowEvents* events) = 0;
  // Shows `state`, drawn anew when `changed`, with the viewer's line over
  // the picture unless its text is "".
  virtual void Present(const DisplayState& state, bool changed,
                       const ViewerLineView& viewer_line) = 0;
  // The viewer's line at `now` over the handoff's copy `serial` (its text ""
  // while hidden), and when it next changes by itself (nothing when it stays
  // as it is).
  virtual ViewerLineView ViewerLine(HostClock::time_point, uint64_t) { return {}; }
  virtual std::optional<HostClock::time_point> ViewerLineChangesAt(HostClock::time_point,
                                                                   uint64_t) {
    return std::nullopt;
  }
  // The handoff's copy `serial` has just been presented (0: the display the
  // window opened with).
  virtual void Presented(uint64_t) {}
  // Puts the window on the screen, just before its first present.
  virtual void Reveal() {}
  // One refresh of the display the window is on.
  virtual HostClock::duration RefreshPeriod() const = 0;
};

enum class LoopEnd { kClosed, kShowEnded };

// What the window shows first: `shown` as the loop is given it (the display
// of a machine that has just started, which the show then writes on), or the
// show's first copy, for a show that is first seen later than its start: the
// window stays off the screen until that copy has come.
enum class FirstPicture { kOpeningDisplay, kFirstOffer };

// Reveals the window and presents its first picture, then every newer copy
// that `handoff` gets, until an event ends the loop. `shown` holds the copy
// presented last.
LoopEnd RunPresentLoop(PresentWindow& window, DisplayHandoff& handoff, DisplayState& shown,
                       FirstPicture first = FirstPicture::kOpeningDisplay);
