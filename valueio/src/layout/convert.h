// Convert: what a conversion makes of a value, laid out from its digits by layout.h, in the
// "C" conventions whatever the locale.
#ifndef VALUEIO_SRC_LAYOUT_CONVERT_H_
#define VALUEIO_SRC_LAYOUT_CONVERT_H_

#include <valueio/valueio.h>

#include <cstddef>
#include <cstdint>

#include "base/bounds.h"
#include "io.h"

namespace valueio {
inline namespace v3 {
namespace detail {

// The integer that a conversion shows of the low `bits_width` bits of `bits`, narrowed by "hh"
// to 8 and by "h" to 16: a signed letter reads them as signed, the others as unsigned.
struct IntegerValue {
  bool negative;
  std::uint64_t magnitude;
};
IntegerValue integer_value(std::uint64_t bits, int bits_width, const ParsedFormat& parsed);

// An integer conversion, grouped for the kinds that group.
void write_integer(std::uint64_t bits, int bits_width, const ParsedFormat& parsed,
                   exported::destination& out);

// A real conversion of a "%" text, or of a bare text with the decimals nplaces chose; results
// in exponent form, and any result when the format text holds an "e", are rewritten in
// engineering notation.
void write_real(double value, const ParsedFormat& parsed, exported::destination& out);
void write_real(float value, const ParsedFormat& parsed, exported::destination& out);
// The same for a description known to be a bare real text's.
void write_bare_real(double value, const ParsedFormat& parsed, exported::destination& out);
void write_bare_real(float value, const ParsedFormat& parsed, exported::destination& out);

// The value with the fewest decimals that reproduce it, grouped: a bare "lf" text's conversion.
void write_fewest_fixed(double value, exported::destination& out);
// The same in engineering notation: a bare "le" text's conversion.
void write_fewest_engineering(double value, exported::destination& out);

// The value to `decimals` places as "%.*lf" writes it, grouped: a "%.3lf" text's conversion.
void write_plain_fixed(double value, int decimals, exported::destination& out);

// The value to `decimals` places as "%.*f" writes it in the "C" locale, with no "," between
// thousands, whatever the kind: for a program that shows the library's digits in its own line.
// `out` has room for ungrouped_fixed_size(decimals) characters; the end of the text is returned.
constexpr std::size_t ungrouped_fixed_size(int decimals) {
  return 1 + kMostIntegerDigits + 1 + static_cast<std::size_t>(decimals);  // "-", digits, "."
}
char* write_ungrouped_fixed(double value, int decimals, char* out);

// Kinds 4 to 9 separate thousands, and only in decimal digits.
constexpr bool groups_thousands(const ParsedFormat& parsed) {
  return parsed.kind >= 4 && parsed.kind <= 9 && !is_hex_letter(parsed.letter);
}

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_LAYOUT_CONVERT_H_
