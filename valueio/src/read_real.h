// Reading reals: the significant digits of a decimal or hexadecimal number, as the scanner
// gathered them, to the nearest double or float, as strtod and strtof round it (ties to even,
// subnormals included, beyond the range an infinity, below it zero); and a fraction's integers
// to the nearest of their quotient.
#ifndef VALUEIO_SRC_READ_REAL_H_
#define VALUEIO_SRC_READ_REAL_H_

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

#include "powers_of_ten.h"

namespace valueio::detail {

// The magnitude d1.d2d3...dn * 10^exponent, where `digits` holds "d1d2...dn" ('0' to '9',
// d1 != '0', at most 800 of them) and `more` says that nonzero digits followed the ones kept,
// so that the true value lies a little above the digits. `exponent` may lie far beyond the
// range of any real (the scanner clamps it to +-999999).
double decimal_to_double(std::string_view digits, bool more, std::int64_t exponent);
float decimal_to_float(std::string_view digits, bool more, std::int64_t exponent);

// The magnitude n * 10^scale by Clinger's fast path, the usual answer: when n is an integer that
// Real holds exactly and 10^scale is exact in Real too, the one product or quotient rounds it
// once. False, with `value` untouched, when they are not exact.
template <typename Real>
bool exact_decimal_to(std::uint64_t n, std::int64_t scale, Real& value) {
  constexpr std::uint64_t kExactInteger = std::uint64_t{1} << std::numeric_limits<Real>::digits;
  constexpr std::int64_t kExactPower = std::is_same_v<Real, double> ? 22 : 10;
  if (n > kExactInteger || scale < -kExactPower || scale > kExactPower) return false;
  const auto exact = static_cast<Real>(n);
  // Every power used is exact in Real: 10^10 = 2^10 * 5^10 takes 24 bits, 10^22 52.
  const int k = static_cast<int>(scale < 0 ? -scale : scale);
  const auto power =
      k <= 19 ? static_cast<Real>(kPowersOfTen[k]) : static_cast<Real>(power_of_ten(k));
  value = scale < 0 ? exact / power : exact * power;
  return true;
}

// The magnitude h1.h2h3...hn (hexadecimal) * 2^exponent, where `digits` holds the hexadecimal
// digits ('0'-'9', 'a'-'f', 'A'-'F', h1 != '0', at most 40 of them) and `more` as above.
double hex_to_double(std::string_view digits, bool more, std::int64_t exponent);
float hex_to_float(std::string_view digits, bool more, std::int64_t exponent);

// The magnitude whole + numerator / denominator, each of them below 10^19, the denominator not
// zero and, but for a whole of zero, above the numerator: rounded once from the exact quotient,
// ties to even.
double fraction_to_double(std::uint64_t whole, std::uint64_t numerator, std::uint64_t denominator);
float fraction_to_float(std::uint64_t whole, std::uint64_t numerator, std::uint64_t denominator);

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_READ_REAL_H_
