// The program's entry and exit: the tick clock, the banner, the one-time
// preparations, the show, and the way back to text mode.
#pragma once

// The whole program, from start-up to the closing line. Returning from it ends
// the program with exit code 0.
void RunProgram();

// The steps of the program, in its order; RunProgram is all of them. Tests and
// benchmarks that play a part of the show take the same start-up and
// shut-down around it.

// Installs TickHook on the timer tick (keeping the handler it replaces) and
// sets TickCount to 0.
void StartTickClock();
// Prints the mock hardware-probing banner, paced by the tick clock.
void PrintBanner();
// The one-time preparations of the scenes, after the banner: the trigonometry
// tables, mode 13h, the shapes, the font, and the four buffers, cleared.
void PrepareScenes();
// Back to text mode, the buffers released, the tick handler from before
// StartTickClock put back.
void FinishScenes();
