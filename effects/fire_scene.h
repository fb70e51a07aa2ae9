// The fire that burns the screen away twice: first the prompt screen, then
// the backdrop.
#pragma once

#include <cstdint>

#include "effects/fire_pass.h"

// The heat under the first fire (SpareBuffer): random values 0..254, drawn
// once when the scene starts.
extern uint8_t FirstFireSourceRow[kFireSourceBytes];
// The heat under the second fire (TrailBuffer): the first 321 bytes of the
// backdrop, taken when that fire starts.
extern uint8_t SecondFireSourceRow[kFireSourceBytes];

// Loads the backdrop into TrailBuffer and sets its palette, shows the prompt
// screen from SpareBuffer again and burns it until TickCount passes 50; then
// shows the backdrop, puts it in SpareBuffer and PictureBuffer, dissolves it
// and burns TrailBuffer until TickCount passes 150. Every phase runs at least
// one pass; TickCount is read after each pass and never reset here.
void RunFireScene();
