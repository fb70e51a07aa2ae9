// The browser machine: the show on a web page's canvas, at the pace of the
// page's clock, on the page's only thread.
#pragma once

// Plays `program` on the page and returns its exit code: 0 when it returns,
// the code of a fatal error or of a break (255) otherwise. The canvas goes on
// showing the display as the program left it, and the page is told how the
// program ended. Call it once, from main.
int RunOnWebMachine(void (*program)());
