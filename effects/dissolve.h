// The colour-index dissolve between pictures.
#pragma once

// Shows PictureBuffer with every index lowered by 10 more at each of 200
// back-to-back steps (the colours run through the palette), then SpareBuffer
// for 200 ms, then PictureBuffer again lowered by 1 more at each of 40 steps,
// 30 ms apart. Leaves WorkBuffer and the screen at the picture minus 40
// (mod 256); PictureBuffer and SpareBuffer are unchanged; the DAC is not touched.
void Dissolve();
