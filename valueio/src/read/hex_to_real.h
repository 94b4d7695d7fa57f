// A hexadecimal number's significant digits, as the reader gathered them, to the nearest double
// or float, as strtod and strtof round it (ties to even, subnormals included, beyond the range an
// infinity, below it zero). Decimal digits go to base/decimal_to_real.h, which the writer
// shares, and a fraction's integers to fraction_to_real.h.
#ifndef VALUEIO_SRC_READ_HEX_TO_REAL_H_
#define VALUEIO_SRC_READ_HEX_TO_REAL_H_

#include <valueio/valueio.h>

#include <cstdint>
#include <string_view>

namespace valueio {
inline namespace v3 {
namespace detail {

// The magnitude h1.h2h3...hn (hexadecimal) * 2^exponent, where `digits` holds the hexadecimal
// digits ('0'-'9', 'a'-'f', 'A'-'F', h1 != '0', at most kMostHeldHexDigits of them) and `more` says
// that nonzero digits followed the ones given.
double hex_to_double(std::string_view digits, bool more, std::int64_t exponent);
float hex_to_float(std::string_view digits, bool more, std::int64_t exponent);

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_READ_HEX_TO_REAL_H_
