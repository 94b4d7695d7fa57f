// Rounding to nearest, ties to even: the one rule of every rounding the library makes, decimal
// or binary, writing or reading, as printf and strtod round.
#ifndef VALUEIO_SRC_BASE_ROUNDING_H_
#define VALUEIO_SRC_BASE_ROUNDING_H_

#include <valueio/valueio.h>

namespace valueio {
inline namespace v3 {
namespace detail {

// Whether a value cut after its last kept place goes up by one unit of that place: `rest`, what
// was cut off, against `half`, half that unit, in the same units; `odd`, the last kept digit.
template <typename Int>
constexpr bool rounds_up(Int rest, Int half, bool odd) {
  return rest > half || (rest == half && odd);
}

// The same where what was cut off is known by its first place, `first` in units of that place
// (a decimal digit, 0 to 9, or a bit, with `radix` 2), and whether any place after it is nonzero.
constexpr bool rounds_up(int first, bool more, int radix, bool odd) {
  // first.more against radix / 2: in units of half a place, with `more` as the fraction above.
  return rounds_up(2 * first + (more ? 1 : 0), radix, odd);
}

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_BASE_ROUNDING_H_
