// The host machine: the show in a real window, at the pace of the real clock.
//
// The window lives on the calling thread (SDL's events and rendering want the
// program's main thread), the show plays on a thread of its own, and the timer
// ticks come from a third. Console text goes to the window's text screen and,
// as UTF-8, to standard output; fatal-error lines go to standard error.
#pragma once

// Plays `program` in a window titled "demo" and returns the process's exit
// code: 0 when `program` returns, the code of a fatal error or of a break
// (255) otherwise, and 255 when the window is closed, a second break comes,
// or SIGTERM or SIGHUP, each of which ends the program at once; a second
// break prints "^C" and a line end, the others end the console's line if it
// is open. When no window can be opened it prints one line saying why on
// standard error, in a user's words and then SDL's, and returns 1. Call it
// from the program's main thread.
int RunOnHostMachine(void (*program)());
