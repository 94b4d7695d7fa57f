// Reading reals: the significant digits of a hexadecimal number, as the scanner gathered them,
// to the nearest double or float, as strtod and strtof round it (ties to even, subnormals
// included, beyond the range an infinity, below it zero); and a fraction's integers to the
// nearest of their quotient. Decimal digits go to decimal_to_real.h, which the writer shares.
#ifndef VALUEIO_SRC_READ_READ_REAL_H_
#define VALUEIO_SRC_READ_READ_REAL_H_

#include <valueio/valueio.h>

#include <cstddef>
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

// The magnitude whole + numerator / denominator, each of them below 10^19, the denominator not
// zero and, but for a whole of zero, above the numerator: rounded once from the exact quotient,
// ties to even.
double fraction_to_double(std::uint64_t whole, std::uint64_t numerator, std::uint64_t denominator);
float fraction_to_float(std::uint64_t whole, std::uint64_t numerator, std::uint64_t denominator);

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_READ_READ_REAL_H_
