#include "wire3d/exact_trig.h"

#include <cmath>

namespace {
// A double-double: the unevaluated sum hi + lo with |lo| <= half an ulp of
// hi, about 106 significant bits. The rounding of hi + lo to a double is hi.
struct Wide {
  double hi, lo;
};

// a + b exactly, as a rounded sum and its error.
Wide TwoSum(double a, double b) {
  const double sum = a + b;
  const double b_part = sum - a;
  const double error = (a - (sum - b_part)) + (b - b_part);
  return {sum, error};
}

// Dekker's split of a double into two halves of 26 bits, so that their
// products are exact without a fused multiply-add.
constexpr double kSplitter = 134217729.0;  // 2^27 + 1

Wide TwoProduct(double a, double b) {
  const double product = a * b;
  const double a_big = kSplitter * a;
  const double a_hi = a_big - (a_big - a);
  const double a_lo = a - a_hi;
  const double b_big = kSplitter * b;
  const double b_hi = b_big - (b_big - b);
  const double b_lo = b - b_hi;
  const double error = ((a_hi * b_hi - product) + a_hi * b_lo + a_lo * b_hi) + a_lo * b_lo;
  return {product, error};
}

Wide Add(Wide a, Wide b) {
  const Wide sum = TwoSum(a.hi, b.hi);
  return TwoSum(sum.hi, sum.lo + a.lo + b.lo);
}

Wide Negate(Wide a) {
  return {-a.hi, -a.lo};
}

Wide Multiply(Wide a, Wide b) {
  const Wide product = TwoProduct(a.hi, b.hi);
  return TwoSum(product.hi, product.lo + (a.hi * b.lo + a.lo * b.hi));
}

// a / d for a small whole number d.
Wide Divide(Wide a, double d) {
  const double first = a.hi / d;
  const Wide back = TwoProduct(first, d);
  const double second = ((a.hi - back.hi) - back.lo + a.lo) / d;
  return TwoSum(first, second);
}

// Pi / 2 as the sum of three doubles, 159 bits in all: enough that the
// reduction of any angle up to 8 keeps 106 bits even near a multiple of it.
constexpr double kHalfPi1 = 0x1.921fb54442d18p+0;
constexpr double kHalfPi2 = 0x1.1a62633145c07p-54;
constexpr double kHalfPi3 = -0x1.f1976b7ed8fbcp-110;

// The Taylor series of sine and cosine for |y| <= pi / 4, summed until the
// terms no longer reach the last bit of the double-double.
constexpr double kNegligible = 0x1p-110;

Wide SineSeries(Wide y) {
  const Wide y_squared = Multiply(y, y);
  Wide term = y;
  Wide sum = y;
  for (int n = 2; std::fabs(term.hi) > kNegligible; n += 2) {
    term = Negate(Divide(Divide(Multiply(term, y_squared), n), n + 1));
    sum = Add(sum, term);
  }
  return sum;
}

Wide CosineSeries(Wide y) {
  const Wide y_squared = Multiply(y, y);
  Wide term{1.0, 0.0};
  Wide sum = term;
  for (int n = 1; std::fabs(term.hi) > kNegligible; n += 2) {
    term = Negate(Divide(Divide(Multiply(term, y_squared), n), n + 1));
    sum = Add(sum, term);
  }
  return sum;
}

// `radians` less the nearest whole number of quarter turns, and that number.
Wide ReduceToQuarter(double radians, int* quarters) {
  *quarters = static_cast<int>(std::floor(radians / kHalfPi1 + 0.5));
  const double k = *quarters;
  Wide reduced = TwoSum(radians, 0.0);
  reduced = Add(reduced, Negate(TwoProduct(k, kHalfPi1)));
  reduced = Add(reduced, Negate(TwoProduct(k, kHalfPi2)));
  reduced = Add(reduced, Negate(TwoProduct(k, kHalfPi3)));
  return reduced;
}

// The sine (phase 0) or cosine (phase 1) of `radians`: sine(x + k pi/2) runs
// through sine, cosine, -sine, -cosine of x as k counts up.
Real Trig(Real radians, int phase) {
  int quarters = 0;
  const Wide y = ReduceToQuarter(radians, &quarters);
  const int turn = (quarters + phase) & 3;
  const Wide value = (turn & 1) ? CosineSeries(y) : SineSeries(y);
  return turn >= 2 ? -value.hi : value.hi;
}
}  // namespace

Real ExactSine(Real radians) {
  return Trig(radians, 0);
}

Real ExactCosine(Real radians) {
  return Trig(radians, 1);
}
