#include "tools/pictures/fixed_math.h"

#include <array>

namespace pictures {

namespace {

constexpr int kQ30Bits = 30;
constexpr int64_t kOneQ30 = int64_t{1} << kQ30Bits;
constexpr int64_t kPiQ30 = 3373259426;  // pi * 2^30, rounded
constexpr int kTaylorTerms = 7;         // x^15 / 15! < 1e-9 for x <= pi/2
constexpr int kCordicSteps = 28;
constexpr int kAngleFractionBits =
    12;  // CORDIC adds its small angles with this much extra precision

// sin(x) for 0 <= x <= pi/2, x and result in Q30, by its Taylor series.
int64_t SinQ30(int64_t x) {
  const int64_t x2 = (x * x) >> kQ30Bits;
  int64_t term = x;
  int64_t sum = x;
  for (int k = 1; k < kTaylorTerms; ++k) {
    term = -((term * x2) >> kQ30Bits) / ((2 * k) * (2 * k + 1));
    sum += term;
  }
  return sum;
}

// atan(x) for 0 <= x <= 1/2, in Q30, by its series.
int64_t AtanSmallQ30(int64_t x) {
  const int64_t x2 = (x * x) >> kQ30Bits;
  int64_t power = x;
  int64_t sum = 0;
  for (int k = 0; power != 0; ++k) {
    const int64_t term = power / (2 * k + 1);
    sum += (k % 2 == 0) ? term : -term;
    power = (power * x2) >> kQ30Bits;
  }
  return sum;
}

struct Tables {
  std::array<int, kQuarterTurn + 1> quarter_sine{};  // Q16, 0..quarter turn inclusive
  std::array<int64_t, kCordicSteps> cordic_angle{};  // atan(2^-i) in kTurn << kAngleFractionBits
  Tables() {
    for (int a = 0; a <= kQuarterTurn; ++a) {
      const int64_t x = kPiQ30 / 2 * a / kQuarterTurn;
      quarter_sine[a] = static_cast<int>((SinQ30(x) + (int64_t{1} << 13)) >> 14);
    }
    const int64_t turn_units = int64_t{kTurn} << kAngleFractionBits;
    cordic_angle[0] = turn_units / 8;  // atan(1) is an eighth of a turn
    for (int i = 1; i < kCordicSteps; ++i) {
      const int64_t radians = AtanSmallQ30(kOneQ30 >> i);
      cordic_angle[i] = MulDiv(radians, turn_units, 2 * kPiQ30);
    }
  }
};

const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

}  // namespace

int Sin(int angle) {
  const auto& sine = GetTables().quarter_sine;
  const int a = angle & (kTurn - 1);
  if (a < kQuarterTurn) return sine[a];
  if (a < 2 * kQuarterTurn) return sine[2 * kQuarterTurn - a];
  if (a < 3 * kQuarterTurn) return -sine[a - 2 * kQuarterTurn];
  return -sine[kTurn - a];
}

int Cos(int angle) {
  return Sin(angle + kQuarterTurn);
}

int64_t ISqrt(int64_t value) {
  if (value <= 0) return 0;
  uint64_t v = static_cast<uint64_t>(value);
  uint64_t root = 0;
  uint64_t bit = uint64_t{1} << 62;
  while (bit > v)
    bit >>= 2;
  while (bit != 0) {
    if (v >= root + bit) {
      v -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  return static_cast<int64_t>(root);
}

int Atan2(int64_t y, int64_t x) {
  if (x == 0 && y == 0) return 0;
  // Bring the vector into the right half-plane, then let CORDIC rotate it
  // onto the x axis, adding up the angles it turned through.
  int64_t angle = 0;
  const int64_t half_turn = int64_t{kTurn / 2} << kAngleFractionBits;
  if (x < 0) {
    x = -x;
    y = -y;
    angle = half_turn;
  }
  // Scale the vector to about 2^28 so that the shifts below stay precise and
  // the CORDIC gain (about 1.65) cannot overflow.
  constexpr int64_t kLow = int64_t{1} << 28;
  auto magnitude = [&] { return (x > (y < 0 ? -y : y)) ? x : (y < 0 ? -y : y); };
  while (magnitude() >= 2 * kLow) {
    x >>= 1;
    y >>= 1;
  }
  while (magnitude() < kLow) {
    x <<= 1;
    y <<= 1;
  }
  const auto& table = GetTables().cordic_angle;
  for (int i = 0; i < kCordicSteps; ++i) {
    const int64_t nx = y > 0 ? x + (y >> i) : x - (y >> i);
    const int64_t ny = y > 0 ? y - (x >> i) : y + (x >> i);
    angle += y > 0 ? table[i] : -table[i];
    x = nx;
    y = ny;
  }
  const int64_t units = (angle + (int64_t{1} << (kAngleFractionBits - 1))) >> kAngleFractionBits;
  return static_cast<int>(units & (kTurn - 1));
}

int Log2(uint64_t value, int frac_bits) {
  int exponent = 63;
  while ((value >> exponent) == 0)
    --exponent;
  // Mantissa in [1, 2) as Q30; each squaring yields one more bit of the fraction.
  uint64_t m =
      exponent >= kQ30Bits ? value >> (exponent - kQ30Bits) : value << (kQ30Bits - exponent);
  int result = (exponent - frac_bits) * kOne;
  for (int bit = kOne >> 1; bit != 0; bit >>= 1) {
    m = (m * m) >> kQ30Bits;
    if (m >= (uint64_t{2} << kQ30Bits)) {
      m >>= 1;
      result += bit;
    }
  }
  return result;
}

int64_t Exp2(int exponent) {
  const int whole = exponent >> kOneBits;  // floor
  const int64_t fraction = exponent & (kOne - 1);
  // 2^f on [0, 1) by its series in f * ln 2, in Q30.
  constexpr int64_t kLn2Q30 = 744261118;  // ln 2 * 2^30, rounded
  const int64_t t = (fraction << (kQ30Bits - kOneBits)) * kLn2Q30 >> kQ30Bits;
  int64_t term = kOneQ30;
  int64_t sum = kOneQ30;
  for (int k = 1; k < 12; ++k) {
    term = ((term * t) >> kQ30Bits) / k;
    sum += term;
  }
  const int shift = kQ30Bits - kOneBits - whole;
  if (shift >= 62) return 0;  // far below what Q16 can hold
  return shift >= 0 ? sum >> shift : sum << -shift;
}

int SmoothStep(int t) {
  const int64_t c = Clamp(t, 0, kOne);
  return static_cast<int>((c * c >> kOneBits) * (3 * kOne - 2 * c) >> kOneBits);
}

}  // namespace pictures
