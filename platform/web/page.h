// The web page around the canvas, as the browser machine talks to it. The
// module runs in the page's worker (worker.js), whose Module.page passes
// what the module says on to the page and draws its pictures on the canvas
// the page handed over (presenter.js); the page's own scripts (page.js,
// bar.js) lay the canvas out, draw the bar, send the viewer's input to the
// worker and keep what they were told in `window.demo`. Instants cross as the show's time units in
// a double (every instant of an hour is a whole number below 2^53, so exact).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The page's clock (performance.now()), in seconds.
double PageNow();
// Gives the worker's thread to its event loop for `seconds` (for good when
// negative), or until PageWake is called, whichever comes first.
void PageSleep(double seconds);
// Ends the sleep in progress; called from the page's event handlers.
void PageWake();
// Gives the worker's thread to its event loop for a moment, so that the
// page's messages waiting are handled, and takes it back at once after them.
void PageYield();

// The value of the parameter `name` in the page's address (?name=value, or
// #name=value after the address's hash), if it has one.
std::optional<std::string> PageParameter(const char* name);
// A one-line notice on the page, about its address.
void PageNotice(const char* line);

// The program has started.
void PageShowStarted();
// One line of console text, UTF-8 without its line end.
void PageConsoleLine(const char* utf8);
// The fatal-error exit's line.
void PageErrorLine(const char* line);
// A warning line.
void PageWarningLine(const char* line);
// The program has ended with `exit_code`, at `end` on the show's clock.
void PageShowEnded(int exit_code, double end);
// The show's timeline: its length and its scenes, "NAME INSTANT" a line.
void PageTimeline(double length, const char* scenes);
// The viewer's clock was paused, played, sped up or sent elsewhere.
void PagePlayerChanged();
// The seed the run plays with, when fixed by the address.
void PageFixedSeed(uint32_t seed);

// Hands the page the picture the canvas is to show: `width` x `height` RGBA
// pixels (320x200 in mode 13h, 640x400 in text mode), the display of the
// show's wait [from, until].
void PagePutPicture(const uint8_t* rgba, int width, int height, double from, double until);
