// Decimal digits to the nearest double or float, as strtod and strtof round them (ties to even,
// subnormals included, beyond the range an infinity, below it zero): what the reader makes of a
// decimal number, and what the writer reads its own digits back with, below both.
#ifndef VALUEIO_SRC_BASE_DECIMAL_TO_REAL_H_
#define VALUEIO_SRC_BASE_DECIMAL_TO_REAL_H_

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>
#include <type_traits>

#include "base/powers_of_ten.h"
#include "compiler.h"

namespace valueio {
inline namespace v3 {
namespace detail {

// The magnitude d1.d2d3...dn * 10^exponent, where `digits` holds "d1d2...dn" ('0' to '9',
// d1 != '0'; past kMostHeldDigits of them a nonzero digit only counts as being there) and
// `more` says that nonzero digits followed the ones given, so that the true value lies a little
// above the digits. `exponent` may lie far beyond the range of any real (the scanner takes it
// no further than kFarthestExponent).
double decimal_to_double(std::string_view digits, bool more, std::int64_t exponent);
float decimal_to_float(std::string_view digits, bool more, std::int64_t exponent);

// 10^k for k from 0 to the largest power exact in the type (10^22 = 2^22 * 5^22 takes 52 bits,
// 10^10 = 2^10 * 5^10 takes 24): the very powers, loaded with no conversion.
inline constexpr double kExactDoublePowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr float kExactFloatPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                   1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
template <typename Real>
constexpr const auto& exact_powers_of_ten() {
  if constexpr (std::is_same_v<Real, double>) {
    return kExactDoublePowersOfTen;
  } else {
    return kExactFloatPowersOfTen;
  }
}

// The magnitude n * 10^scale by Clinger's fast path, the usual answer: when n is an integer that
// Real holds exactly and 10^scale is exact in Real too, the one product or quotient rounds it
// once (with x87 arithmetic too, by rounded_once). False, with `value` untouched, when they are
// not exact.
template <typename Real>
bool exact_decimal_to(std::uint64_t n, std::int64_t scale, Real& value) {
  constexpr std::uint64_t kExactInteger = std::uint64_t{1} << std::numeric_limits<Real>::digits;
  constexpr const auto& kPowers = exact_powers_of_ten<Real>();
  constexpr auto kExactPower = static_cast<std::int64_t>(std::size(kPowers)) - 1;
  if (n > kExactInteger || scale < -kExactPower || scale > kExactPower) return false;
  const auto exact = static_cast<Real>(n);
  const Real power = kPowers[static_cast<std::size_t>(scale < 0 ? -scale : scale)];
  value = scale < 0 ? rounded_once(exact, power, [](Real a, Real b) { return a / b; })
                    : rounded_once(exact, power, [](Real a, Real b) { return a * b; });
  return true;
}

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_BASE_DECIMAL_TO_REAL_H_
