// Powers of ten: exact integers for the digit engine, and the doubles nearest to them for the
// engineering rewrite, without the platform's pow and log10, whose last bits differ between C
// libraries.
#ifndef VALUEIO_SRC_BASE_POWERS_OF_TEN_H_
#define VALUEIO_SRC_BASE_POWERS_OF_TEN_H_

#include <bit>
#include <cstdint>

#include "base/binary.h"

namespace valueio {
inline namespace v3 {
namespace detail {

// 10^k for k from 0 to 19, every one a 64-bit integer holds.
inline constexpr std::uint64_t kPowersOfTen[] = {1ULL,
                                                 10ULL,
                                                 100ULL,
                                                 1000ULL,
                                                 10000ULL,
                                                 100000ULL,
                                                 1000000ULL,
                                                 10000000ULL,
                                                 100000000ULL,
                                                 1000000000ULL,
                                                 10000000000ULL,
                                                 100000000000ULL,
                                                 1000000000000ULL,
                                                 10000000000000ULL,
                                                 100000000000000ULL,
                                                 1000000000000000ULL,
                                                 10000000000000000ULL,
                                                 100000000000000000ULL,
                                                 1000000000000000000ULL,
                                                 10000000000000000000ULL};
// The decimal digits of n: 1 for 0. From its bit length, log10(2) being about 1233 / 4096.
inline int decimal_digits(std::uint64_t n) {
  n |= 1;  // 0 has the one digit that 1 has
  const int estimate = (64 - std::countl_zero(n)) * 1233 >> 12;
  return estimate + (estimate < 20 && n >= kPowersOfTen[estimate] ? 1 : 0);
}

#if VALUEIO_HAS_WIDE
inline constexpr int kMostWidePower = 38;  // 10^38 < 2^128 <= 10^39

// 10^k for k from 0 to kMostWidePower.
inline Wide wide_power_of_ten(int k) {
  if (k <= 19) return kPowersOfTen[k];
  return static_cast<Wide>(kPowersOfTen[19]) * kPowersOfTen[k - 19];
}
#endif

// The double nearest to 10^k (0 below, infinity above the range of doubles).
double power_of_ten(int k);

// a * 10^k rounded once, or twice where 10^k itself is beyond the range of doubles (for the
// subnormals): the same on every platform.
double times_power_of_ten(double a, int k);

// floor(log10(a)) of a finite a > 0, exactly.
int decimal_exponent(double a);

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_BASE_POWERS_OF_TEN_H_
