// The digit engine: a finite real as a sign, decimal digits and a decimal exponent, for the
// three questions the library asks of it. Every layout (fixed, exponent, engineering, "%g")
// is made from these digits and never from text.
#ifndef VALUEIO_SRC_DIGITS_H_
#define VALUEIO_SRC_DIGITS_H_

#include <cstdint>

#include "bounds.h"

namespace valueio::detail {

// value = (negative ? -1 : 1) * d1.d2d3...dn * 10^exponent, with digits[0] != '0'; every
// digit past `count` is a zero. Zero (or a value that rounds to zero) has count 0. A double's
// exact decimal expansion has at most 767 significant digits, and rounding one can carry into
// one more, so kMostDigits holds every answer.
struct Decimal {
  static constexpr int kMostDigits = kMostHeldDigits;
  bool negative = false;
  int exponent = 0;
  int count = 0;
  char digits[kMostDigits];
};

// The value rounded to `decimals` places after the point (0 to 9999), as printf's "%.*f"
// rounds it: the exact binary value, ties to even. Trailing zeros up to that place may be
// left out (count says how many digits there are).
void with_decimals(double value, int decimals, Decimal& out);

// The short path of with_decimals: |value| * 10^decimals rounded to an integer, ties to even,
// where decimals is at most 19 and that integer fits 64 bits; false elsewhere.
bool fixed_as_integer(double value, int decimals, std::uint64_t& n);

// The value rounded to `significant` digits (1 to 10000), as printf's "%.*e" rounds it with
// significant - 1 decimals; a value that rounds up to the next power of ten has the exponent
// of that power.
void with_significant(double value, int significant, Decimal& out);

// The same two questions answered exactly for every finite double, in big-integer arithmetic:
// what the two above fall back to where their short paths do not reach.
void exact_decimals(double value, int decimals, Decimal& out);
void exact_significant(double value, int significant, Decimal& out);

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_DIGITS_H_
