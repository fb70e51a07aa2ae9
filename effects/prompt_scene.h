// The mock DOS prompt: Ctrl-C pressed a few times, three complaining lines
// typed in Swedish, a flashing red message, a dissolve, and a last question.
#pragma once

// Draws over whatever the screen shows; leaves in SpareBuffer the prompt
// screen (without the message, with the whole last line "C:\vafaan?") for the
// fire, in PictureBuffer the message layer, in WorkBuffer and on the screen
// the message layer shifted by the dissolve with the last line typed over it.
// DAC entry 254 is red afterwards.
void RunPromptScene();
