#include "read/fraction_to_real.h"

#include <cstdint>
#include <limits>

#include "base/binary.h"
#include "base/rounding.h"

namespace valueio {
inline namespace v3 {
namespace detail {
namespace {

// The quotient's leading 64 bits are its integer part's, then the bits of the remainder's long
// division, one at a time: the remainder stays below the denominator, so that a shift of it
// needs at most one bit beyond 64, its carry. Every integer fits in 64 bits, and the 64 bits
// hold more than the significand and its rounding bit, the rest of the division only matters as
// being nonzero. The quotient lies between 10^-19 and 10^19: a normal number of either type.
template <typename Real, typename Bits>
Real fraction_to(std::uint64_t whole, std::uint64_t numerator, std::uint64_t denominator) {
  static_assert(std::numeric_limits<Real>::is_iec559 && sizeof(Real) == sizeof(Bits));
  constexpr int kWidth = std::numeric_limits<Real>::digits;  // the hidden bit counted
  constexpr int kLeast = std::numeric_limits<Real>::min_exponent - 1;

  std::uint64_t top = whole + numerator / denominator;
  std::uint64_t rest = numerator % denominator;
  if (top == 0 && rest == 0) return 0;
  // The bits of the quotient taken below the point: top * 2^-below is the quotient so far.
  int below = 0;
  // Below a quotient of 1 the leading zeros are shifted out as they come, at most 64 of them.
  while ((top >> 63) == 0) {
    const bool carry = (rest >> 63) != 0;
    rest <<= 1;
    const bool one = carry || rest >= denominator;
    if (one) rest -= denominator;  // modulo 2^64, the true difference, below the denominator
    top = top << 1 | static_cast<std::uint64_t>(one);
    ++below;
  }

  std::uint64_t significand = top >> (64 - kWidth);
  const std::uint64_t dropped = top << kWidth;
  const bool half = (dropped >> 63) != 0;
  const bool above = (dropped << 1) != 0 || rest != 0;
  if (rounds_up(half ? 1 : 0, above, 2, (significand & 1) != 0)) ++significand;

  // The power of two of the leading bit; a carry out of the significand adds one to the
  // exponent field, as it should.
  const int leading = 63 - below;
  const std::uint64_t pattern =
      significand + (static_cast<std::uint64_t>(leading - kLeast) << (kWidth - 1));
  return same_bits<Real>(static_cast<Bits>(pattern));
}

}  // namespace

double fraction_to_double(std::uint64_t whole, std::uint64_t numerator, std::uint64_t denominator) {
  return fraction_to<double, std::uint64_t>(whole, numerator, denominator);
}

float fraction_to_float(std::uint64_t whole, std::uint64_t numerator, std::uint64_t denominator) {
  return fraction_to<float, std::uint32_t>(whole, numerator, denominator);
}

}  // namespace detail
}  // namespace v3
}  // namespace valueio
