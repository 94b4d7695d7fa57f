// The bounds the digit engine, the writer and the reader share, each named for what it bounds.
#ifndef VALUEIO_SRC_BASE_BOUNDS_H_
#define VALUEIO_SRC_BASE_BOUNDS_H_

#include <valueio/valueio.h>

#include <cstdint>

namespace valueio {
inline namespace v3 {
namespace detail {

// A finite double's exact decimal expansion: at most 309 digits before the point (DBL_MAX), at
// most 1074 after it (the least subnormal, 2^-1074), and at most 767 significant digits in all
// (the double below twice the least normal).
inline constexpr int kMostIntegerDigits = 309;
inline constexpr int kMostFractionDigits = 1074;
inline constexpr int kMostExpansionDigits = 767;

// Significant decimal digits held as text: an answer of the digit engine (the longest expansion
// and the one digit a rounding can carry into), and the digits of a read number that can
// decide its rounding (a midpoint between two doubles has at most kMostExpansionDigits), past
// which a nonzero digit only matters as being there.
inline constexpr int kMostHeldDigits = 800;
static_assert(kMostHeldDigits > kMostExpansionDigits);

// Hexadecimal digits a read number keeps: 160 bits, past a double's 53 and its rounding bit.
inline constexpr int kMostHeldHexDigits = 40;

// How far a read number's exponent is taken, either way: past the exponent of any real whatever
// its digits, so that the value is the same infinity or zero, while the arithmetic on the
// exponent stays small.
inline constexpr std::int64_t kFarthestExponent = 999999;

// The decimals nplaces tries, from 0; it answers one more where none of them reproduces.
inline constexpr int kMostTriedDecimals = 9;

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_BASE_BOUNDS_H_
