// Reading reals: the significant digits of a decimal or hexadecimal number, as the scanner
// gathered them, to the nearest double or float, as strtod and strtof round it (ties to even,
// subnormals included, beyond the range an infinity, below it zero).
#ifndef VALUEIO_SRC_READ_REAL_H_
#define VALUEIO_SRC_READ_REAL_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace valueio::detail {

// The magnitude d1.d2d3...dn * 10^exponent, where `digits` holds "d1d2...dn" ('0' to '9',
// d1 != '0', at most 800 of them) and `more` says that nonzero digits followed the ones kept,
// so that the true value lies a little above the digits. `exponent` may lie far beyond the
// range of any real (the scanner clamps it to +-999999).
double decimal_to_double(std::string_view digits, bool more, std::int64_t exponent);
float decimal_to_float(std::string_view digits, bool more, std::int64_t exponent);

// The magnitude h1.h2h3...hn (hexadecimal) * 2^exponent, where `digits` holds the hexadecimal
// digits ('0'-'9', 'a'-'f', 'A'-'F', h1 != '0', at most 40 of them) and `more` as above.
double hex_to_double(std::string_view digits, bool more, std::int64_t exponent);
float hex_to_float(std::string_view digits, bool more, std::int64_t exponent);

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_READ_REAL_H_
