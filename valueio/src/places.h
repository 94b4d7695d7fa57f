// The fewest decimals that reproduce a real: what nplaces answers, and the decimals that a
// bare real text shows.
#ifndef VALUEIO_SRC_PLACES_H_
#define VALUEIO_SRC_PLACES_H_

#include <valueio/detail/format.h>

#include <cstdint>

#include "bounds.h"

namespace valueio::detail {

// The fewest decimals d, 0 to kMostTriedDecimals, with which the value written as "%.<d><letter>"
// writes it and read back (a float's text read as a double, then rounded to float) comes
// back within 1e-9 of itself, compared in the value's own precision; kMostTriedDecimals + 1 when
// none does. The letter is one of "eEfFgG".
int fewest_decimals(double value, Letter letter);
int fewest_decimals(float value, Letter letter);

// The same for "f", with |value| * 10^decimals rounded to an integer, ties to even, where the
// binary form gave it on the way; `rounded` false leaves that to the digit engine.
struct FixedDecimals {
  int decimals;
  bool rounded;
  std::uint64_t n;
};
FixedDecimals fewest_fixed_decimals(double value);
FixedDecimals fewest_fixed_decimals(float value);

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_PLACES_H_
