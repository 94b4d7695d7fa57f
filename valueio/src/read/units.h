// Reading an answer in the unit typed: the units the reader knows, each of its quantity and
// exact size, and a typed number, as its exact digits or fraction, converted from the unit typed
// into the unit asked in and rounded once to the variable's type.
#ifndef VALUEIO_SRC_READ_UNITS_H_
#define VALUEIO_SRC_READ_UNITS_H_

#include <valueio/valueio.h>

#include <cstdint>
#include <string_view>

namespace valueio {
inline namespace v3 {
namespace detail {

// A known unit: its quantity and its size in the least unit of that quantity (a length in units
// of 0.2 µm, so that an inch, 25.4 mm by definition, and a thou are whole numbers of them).
struct Unit {
  int quantity;  // 0 for none: a word the table does not hold
  std::uint32_t size;
};

// The unit a word names, matched without regard to case ("MM" is "mm"); none for any other.
Unit unit_named(std::string_view word);

// The unit an asked unit text names: the whole text, blanks around it aside ("in/min" names none).
Unit asked_unit(std::string_view text);

// The longest unit word, in bytes ("degrees"): a longer word names none.
inline constexpr int kLongestUnitWord = 7;

// A number in `from` converted into `to`, two units of the same quantity: the magnitude
// d1.d2...dn * 10^place, its digits as decimal_to_double takes them (`more`: nonzero digits
// followed the ones given), or the magnitude whole + numerator / denominator as
// fraction_to_double takes them; the exact product rounded once to the type, ties to even.
double decimal_in_unit(std::string_view digits, bool more, std::int64_t place, Unit from, Unit to,
                       double);
float decimal_in_unit(std::string_view digits, bool more, std::int64_t place, Unit from, Unit to,
                      float);
double fraction_in_unit(std::uint64_t whole, std::uint64_t numerator, std::uint64_t denominator,
                        Unit from, Unit to, double);
float fraction_in_unit(std::uint64_t whole, std::uint64_t numerator, std::uint64_t denominator,
                       Unit from, Unit to, float);

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_READ_UNITS_H_
