// The program's entry and exit: the tick clock, the banner, the one-time
// preparations, the show, and the way back to text mode.
#pragma once

#include "platform/machine.h"

// The handler the timer tick called before the program installed its own.
extern TickHandler SavedTickVector;

// The whole program, from start-up to the closing line. Returning from it ends
// the program with exit code 0.
void RunProgram();

// Prints the mock hardware-probing banner, paced by the tick clock.
void PrintBanner();
