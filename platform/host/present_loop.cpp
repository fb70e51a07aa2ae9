#include "platform/host/present_loop.h"

namespace {
// Tells the handoff that its wake-up has been taken, before anything reads
// whether a newer copy is kept.
void NoteWakeUp(WindowEvents& events, DisplayHandoff& handoff) {
  if (!events.wake_up) return;
  events.wake_up = false;
  handoff.WakeUpTaken();
}
}  // namespace

LoopEnd RunPresentLoop(PresentWindow& window, DisplayHandoff& handoff, DisplayState& shown,
                       FirstPicture first) {
  uint64_t shown_serial = 0;
  WindowEvents events;
  ViewerLineView shown_line;
  bool revealed = first == FirstPicture::kOpeningDisplay;
  if (revealed) {
    window.Reveal();
    window.Present(shown, true, shown_line);
  }
  HostClock::time_point next_present = HostClock::now();
  for (;;) {
    // With something to present, sleep until a present is allowed; with
    // nothing, until an event (the next offer's wake-up among them) comes,
    // or the viewer's line changes. Off the screen, only a copy counts.
    std::optional<HostClock::duration> timeout;
    const HostClock::time_point before = HostClock::now();
    const bool redraw =
        revealed && (events.redraw || window.ViewerLine(before, shown_serial) != shown_line);
    if (redraw || handoff.HasNewer(shown_serial)) {
      timeout = std::max(next_present - before, HostClock::duration::zero());
    } else if (const auto line_changes = window.ViewerLineChangesAt(before, shown_serial);
               revealed && line_changes) {
      timeout = std::max(*line_changes - before, HostClock::duration::zero());
    }
    window.WaitForEvents(timeout, &events);
    NoteWakeUp(events, handoff);
    if (events.closed) return LoopEnd::kClosed;
    if (events.show_ended) return LoopEnd::kShowEnded;
    const HostClock::time_point now = HostClock::now();
    if (now < next_present) continue;
    const bool changed = handoff.TakeNewer(shown, &shown_serial);
    if (!revealed && !changed) continue;  // nothing to show yet
    const ViewerLineView line = window.ViewerLine(now, shown_serial);
    if (!changed && !events.redraw && line == shown_line) continue;
    if (!revealed) {
      window.Reveal();
      revealed = true;
    }
    // A resize that came with the new copy is taken in before it is drawn.
    window.TakeQueuedEvents(&events);
    NoteWakeUp(events, handoff);
    if (events.closed) return LoopEnd::kClosed;
    window.Present(shown, changed || events.remade, line);
    window.Presented(shown_serial);
    shown_line = line;
    events.redraw = events.remade = false;
    // Once per refresh of the host's display at most; with vsync the
    // present itself has already waited for it.
    next_present = now + window.RefreshPeriod();
  }
}
