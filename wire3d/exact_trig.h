// Sine and cosine rounded to the nearest double, computed with nothing but
// additions, multiplications and divisions, which every IEEE machine rounds
// alike. The tables built from them are therefore the same bit for bit on
// every machine the show is built for, whatever its maths library does.
#pragma once

#include "wire3d/trig_tables.h"

// The sine and cosine of `radians`, for 0 <= radians < 8.
Real ExactSine(Real radians);
Real ExactCosine(Real radians);
