// The browser machine: the show on a web page's canvas, at the pace of the
// browser's clock, in the page's worker, as a timeline the viewer can pause,
// seek and speed up.
#pragma once

// Plays `program` on the page, from the instant the page's address asks for
// (?t=, #t=) with the seed it asks for (?seed=), and goes on serving the
// viewer after the program's end: the canvas shows the display as the
// program left it, the page is told how it ended, and a seek back plays it
// again. Call it once, from main; it does not return.
void PlayOnWebMachine(void (*program)());
