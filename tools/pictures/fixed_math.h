// Integer trigonometry, roots and logarithms, so that every picture comes out
// the same byte for byte whatever the compiler, processor or maths library.
#pragma once

#include <cstdint>

namespace pictures {

inline constexpr int kTurn = 16384;  // angle units in a full turn
inline constexpr int kQuarterTurn = kTurn / 4;
inline constexpr int kOneBits = 16;
inline constexpr int kOne = 1 << kOneBits;  // 1.0 in the Q16 fixed point used throughout

// Sine and cosine of an angle in kTurn units (any integer), as Q16.
int Sin(int angle);
int Cos(int angle);

// Largest r with r * r <= value; 0 for value <= 0.
int64_t ISqrt(int64_t value);

// Angle of the vector (x, y), counter-clockwise from the +x axis, in kTurn
// units, 0..kTurn-1; 0 for the zero vector.
int Atan2(int64_t y, int64_t x);

// log2(value / 2^frac_bits) as Q16; value must be positive.
int Log2(uint64_t value, int frac_bits);

// 2^(exponent / kOne) as Q16, for exponents up to +14 (in Q16); 0 when too small to hold.
int64_t Exp2(int exponent);

// 3t^2 - 2t^3 for t in Q16, clamped to 0..kOne.
int SmoothStep(int t);

inline int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

// Rounded a * b / c for c > 0, in 64 bits.
inline int64_t MulDiv(int64_t a, int64_t b, int64_t c) {
  const int64_t p = a * b;
  return (p >= 0 ? p + c / 2 : p - c / 2) / c;
}

}  // namespace pictures
