// The web page around the canvas, as the browser machine talks to it. The
// page's own script (index.html) lays the canvas out, shows the status and
// the "Play again" control, and keeps what it was told in `window.demo`.
#pragma once

#include <cstdint>

// The program has started; its time 0 is now.
void PageShowStarted();
// One line of console text, UTF-8 without its line end.
void PageConsoleLine(const char* utf8);
// The fatal-error exit's line.
void PageErrorLine(const char* line);
// The program has ended with `exit_code`, at `show_seconds` on the show's clock.
void PageShowEnded(int exit_code, double show_seconds);

// The canvas now shows the display as it was at `show_seconds` on the show's clock.
void PagePresented(double show_seconds);
// The canvas's size in device pixels, which the page keeps at 4:3.
void PageCanvasSize(int* width, int* height);
// Puts `width` x `height` RGBA pixels on the canvas, which has that size.
void PagePutPicture(const uint8_t* rgba, int width, int height);
// The page's address asked for a fixed time of day (?seed=N, hundredths of a
// second since midnight, as demo-capture's --seed): N, otherwise -1.
int PageSeed();
