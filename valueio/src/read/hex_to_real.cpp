#include "read/hex_to_real.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <limits>
#include <system_error>
#include <type_traits>

#include "base/binary.h"
#include "base/bounds.h"
#include "base/rounding.h"

namespace valueio {
inline namespace v3 {
namespace detail {
namespace {

int hex_value(char c) {
  if (c <= '9') return c - '0';
  return (c | 0x20) - 'a' + 10;
}

// Rounded by hand, as the binary exponent makes it plain: the leading digits to the
// significand's width, ties to even, fewer bits kept as the value goes below the normal range.
template <typename Real, typename Bits>
Real hex_to(std::string_view digits, bool more, std::int64_t exponent) {
  static_assert(std::numeric_limits<Real>::is_iec559 && sizeof(Real) == sizeof(Bits));
  constexpr int kWidth = std::numeric_limits<Real>::digits;  // the hidden bit counted
  constexpr int kLeast = std::numeric_limits<Real>::min_exponent - 1;
  constexpr int kMost = std::numeric_limits<Real>::max_exponent - 1;

  // Leading zeros, which the scanner never hands over, would only move the place.
  const std::size_t zeros = std::min(digits.find_first_not_of('0'), digits.size());
  digits.remove_prefix(zeros);
  exponent = std::clamp(exponent, -kFarthestExponent, kFarthestExponent) -
             4 * static_cast<std::int64_t>(zeros);
  // Sixteen digits hold at least 61 bits, more than the significand, its rounding bit and one
  // below: the later digits only matter as being nonzero.
  const std::size_t taken = std::min<std::size_t>(digits.size(), 16);
  std::uint64_t top = 0;
  for (std::size_t i = 0; i < taken; ++i) {
    top = top << 4 | static_cast<std::uint64_t>(hex_value(digits[i]));
  }
  bool sticky = more;
  for (std::size_t i = taken; i < digits.size(); ++i) sticky = sticky || digits[i] != '0';
  if (top == 0) return 0;
  const int bits = static_cast<int>(std::bit_width(top));  // some libraries give a T
  top <<= 64 - bits;

  // The power of two of the leading bit.
  const std::int64_t leading = exponent + (bits - 1) - 4 * (static_cast<std::int64_t>(taken) - 1);
  if (leading > kMost) return std::numeric_limits<Real>::infinity();
  const std::int64_t kept = leading >= kLeast ? kWidth : kWidth - (kLeast - leading);
  if (kept < 0) return 0;  // under half the smallest subnormal
  const int k = static_cast<int>(kept);
  std::uint64_t significand = k == 0 ? 0 : top >> (64 - k);
  const std::uint64_t rest = top << k;
  const bool half = (rest >> 63) != 0;
  const bool above = (rest << 1) != 0 || sticky;
  if (rounds_up(half ? 1 : 0, above, 2, (significand & 1) != 0)) ++significand;

  // The hidden bit adds one to the biased exponent, and a carry out of the significand one more:
  // past the largest finite value that makes the pattern of an infinity. Below the normal range
  // the exponent field is zero, and a carry there gives the least normal value.
  std::uint64_t pattern = significand;
  if (leading >= kLeast) {
    pattern += static_cast<std::uint64_t>(leading - kLeast) << (kWidth - 1);
  }
  return same_bits<Real>(static_cast<Bits>(pattern));
}

}  // namespace

double hex_to_double(std::string_view digits, bool more, std::int64_t exponent) {
  return hex_to<double, std::uint64_t>(digits, more, exponent);
}

float hex_to_float(std::string_view digits, bool more, std::int64_t exponent) {
  return hex_to<float, std::uint32_t>(digits, more, exponent);
}

}  // namespace detail
}  // namespace v3
}  // namespace valueio
