// Layout: a converted value as printf lays it out, from its sign, prefix and digits, with the
// field's width and padding, and thousands grouped with "," where the kind wants them. The one
// place that pads, for every kind.
#ifndef VALUEIO_SRC_LAYOUT_LAYOUT_H_
#define VALUEIO_SRC_LAYOUT_LAYOUT_H_

#include <valueio/valueio.h>

#include <cstddef>
#include <string_view>

#include "io.h"

namespace valueio {
inline namespace v3 {
namespace detail {

// A number in pieces, before it is padded and grouped: sign, prefix, the run of integer
// digits (`zeros` zeros, `digits`, then `trailing` zeros: the only digits ever grouped), and
// what follows them.
struct Number {
  char sign = '\0';         // '-', '+', ' ', or none
  std::string_view prefix;  // "0x" or "0X"
  std::size_t zeros = 0;    // an integer's precision, a "%#o"'s zero
  std::string_view digits;
  std::size_t trailing = 0;  // places past the digits the engine gave
  bool point = false;
  std::size_t fraction_zeros = 0;  // right after the point
  std::string_view fraction;
  std::size_t fraction_trailing = 0;
  std::string_view exponent;  // "p+3"
  bool zero_fill = true;      // the "0" flag fills with zeros (not for "inf", nor with a precision)
};

// The number in its field, grouped when `grouped`.
void write_number(const Number& number, const ParsedFormat& parsed, bool grouped,
                  exported::destination& out);

// The commonest layout, with no field or flags: n / 10^decimals in fixed notation, "-" when
// `negative`, its integer part grouped when `grouped`: "-1,234.50".
void write_fixed_integer(bool negative, std::uint64_t n, int decimals, bool grouped,
                         exported::destination& out);
// The same grouped, up to 9 decimals, made to end at `end` within the kMostGroupedFixed bytes
// before it; returns where it starts, or null for more decimals (and in a build for size).
char* fixed_integer_before(bool negative, std::uint64_t n, int decimals, char* end);

// A string's or character's text in its field.
void write_padded(std::string_view text, const ParsedFormat& parsed, exported::destination& out);

// The sign a conversion writes before a number: "-", or what the "+" and " " flags ask for.
char sign_of(bool negative, const ParsedFormat& parsed);

// "-1,234,567": a plain decimal integer written and grouped straight from its value.
void write_grouped_integer(bool negative, std::uint64_t magnitude, exported::destination& out);

// The caller's literal text, where "%%" stands for "%": as it stands when the parser found no
// "%%" in it (`escaped` false), a single copy.
void write_escaped_literal(std::string_view text, exported::destination& out);
inline void write_literal(std::string_view text, bool escaped, exported::destination& out) {
  if (escaped) return write_escaped_literal(text, out);
  out.put(text);
}

// Letters a-f as A-F, for the upper-case conversions.
void to_upper(char* begin, char* end);

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_LAYOUT_LAYOUT_H_
