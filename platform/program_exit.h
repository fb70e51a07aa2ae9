// How a run ends before the program returns: the fatal-error exit and a
// console break throw this, and the machine's runner catches it and ends the
// run with its code. Nothing on the way is cleaned up by the show itself.
#pragma once

struct ProgramExit {
  int code;
};
