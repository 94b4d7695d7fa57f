// The digit engine: the one entrance to a finite real's decimal digits, for the questions the
// library asks of them, to a number of decimals, to a number of significant digits, and to the
// fewest decimals that reproduce the value. Every layout (fixed, exponent, engineering, "%g")
// is made from its answers and never from text.
#ifndef VALUEIO_SRC_DIGITS_DIGITS_H_
#define VALUEIO_SRC_DIGITS_DIGITS_H_

#include <valueio/valueio.h>

#include <cstdint>

#include "base/bounds.h"

namespace valueio {
inline namespace v3 {
namespace detail {

// The long form of an answer: value = (negative ? -1 : 1) * d1.d2d3...dn * 10^exponent, with
// digits[0] != '0'; every digit past `count` is a zero. Zero (or a value that rounds to zero)
// has count 0. A double's exact decimal expansion has at most kMostExpansionDigits significant
// digits, and rounding one can carry into one more, so kMostDigits holds every answer.
struct Decimal {
  static constexpr int kMostDigits = kMostHeldDigits;
  bool negative = false;
  int exponent = 0;
  int count = 0;
  char digits[kMostDigits];
};

// An answer: |value| rounded as asked is n * 10^-scale where it fits 64 bits, the usual answer,
// which has no digit written; otherwise its digits are in the Decimal that the caller handed
// over, which is written only then, sign included. It comes back in two registers, with no byte
// of them left undefined (which would cost masking): the sign of a short answer is the value's.
struct Rounded {
  enum class Form : std::uint32_t { integer, digits };
  std::uint64_t n;
  std::int32_t scale;  // for a question of decimals, always the decimals
  Form form;
  bool fits() const { return form == Form::integer; }
};

// The value to `decimals` places after the point (0 to 9999), as printf's "%.*f" rounds it:
// the exact binary value, ties to even.
Rounded round_to_decimals(double value, int decimals, Decimal& long_form);

// The value to `significant` digits (1 to 10000), as printf's "%.*e" rounds it with
// significant - 1 decimals; a value that rounds up to the next power of ten has the exponent
// of that power.
Rounded round_to_significant(double value, int significant, Decimal& long_form);

// The fewest decimals d, 0 to kMostTriedDecimals, with which the value written as "%.<d><letter>"
// and read back (a float's text read as a double, then rounded to float) comes back within 1e-9
// of itself, compared in the value's own precision; kMostTriedDecimals + 1 when none does. The
// letter is one of "eEfFgG".
int fewest_decimals(double value, Letter letter);
int fewest_decimals(float value, Letter letter);

// The fewest decimals for "f" and the value rounded to them, in one: the scale is that count.
Rounded fewest_fixed(double value, Decimal& long_form);
Rounded fewest_fixed(float value, Decimal& long_form);

// An answer as digits, with the value's sign: the long form itself, or n's digits written into
// it.
Decimal& digits_of(const Rounded& rounded, bool negative, Decimal& long_form);

// The same two questions answered exactly for every finite double, in big-integer arithmetic:
// what the short paths of the entrance fall back to where they do not reach.
void exact_decimals(double value, int decimals, Decimal& out);
void exact_significant(double value, int significant, Decimal& out);

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_DIGITS_DIGITS_H_
