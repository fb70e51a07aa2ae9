// The four off-screen buffers, obtained once at start-up and released once at
// shutdown. Each is a separate 64000-byte screen buffer from the heap; their
// roles change from scene to scene, their identities never do.
#pragma once

#include <cstdint>

extern uint8_t* WorkBuffer;     // where frames and dissolve steps are put together
extern uint8_t* TrailBuffer;    // the wireframe's fading trails; later a picture and a fire
extern uint8_t* PictureBuffer;  // the loader's usual target: backdrop, slides, message layer
extern uint8_t* SpareBuffer;    // a copy of a picture or of the screen, to show later

// Obtains the four buffers in the order Work, Trail, Picture, Spare, then fills
// each with 0 in the same order. Ends the program with error 203 when the heap
// cannot give one.
void ObtainScreenBuffers();

// Releases them in the reverse order.
void ReleaseScreenBuffers();

// Fills all 64000 bytes of `buffer` with 0.
void ClearBuffer(uint8_t* buffer);
