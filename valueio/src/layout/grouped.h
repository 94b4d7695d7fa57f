// Grouped fixed notation made in a local buffer: the commonest layout of all, laid out in the
// entry points of the plain texts themselves as well as in layout.cpp; and the short rounding
// of a value to the few decimals that most "%.<p>lf" texts ask for.
#ifndef VALUEIO_SRC_LAYOUT_GROUPED_H_
#define VALUEIO_SRC_LAYOUT_GROUPED_H_

#include <valueio/valueio.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/binary.h"
#include "base/digit_text.h"
#include "base/powers_of_ten.h"
#include "io.h"

namespace valueio {
inline namespace v3 {
namespace detail {

// ",000" to ",999", four bytes each: a group of thousands with its comma, copied as one word
// (each word has those bytes in memory order, whatever the platform's byte order).
inline constexpr auto kCommaGroups = [] {
  std::array<std::uint32_t, 1000> table{};
  for (std::uint32_t n = 0; n < 1000; ++n) {
    const std::uint32_t bytes[4] = {',', '0' + n / 100, '0' + n / 10 % 10, '0' + n % 10};
    for (std::size_t i = 0; i < 4; ++i) {
      const std::size_t at = std::endian::native == std::endian::little ? i : 3 - i;
      table[n] |= bytes[i] << (8 * at);
    }
  }
  return table;
}();
// The bytes before a lead group's first digit: its comma and leading zeros.
inline constexpr auto kLeadingZeros = [] {
  std::array<std::uint8_t, 1000> table{};
  for (std::size_t n = 0; n < 1000; ++n) table[n] = n >= 100 ? 1 : n >= 10 ? 2 : 3;
  return table;
}();

// |value| * 10^kDecimals rounded to an integer, ties to even, in 64 bits alone: for up to three
// decimals and a value below 2^53, whose significand times 1000 fits 63 bits. False elsewhere
// (an infinity and NaN too), where the engine answers.
template <int kDecimals>
VALUEIO_ALWAYS_INLINE bool few_decimals_as_integer(double value, std::uint64_t& n) {
  static_assert(kDecimals >= 0 && kDecimals <= 3);
  const Binary b = binary_of(value);
  const std::uint64_t scaled = b.significand * kPowersOfTen[kDecimals];
  if (b.exponent < 0 && b.exponent > -64) {
    // Half a unit less one, and one more when the kept part is odd, carries into the kept part
    // exactly when the rest is above a half, or is a half and the kept part odd.
    const int s = -b.exponent;
    const std::uint64_t half = std::uint64_t{1} << (s - 1);
    n = (scaled + (half - 1) + (scaled >> s & 1)) >> s;
    return true;
  }
  if (b.exponent > 0) return false;
  n = b.exponent == 0 ? scaled : 0;  // below 2^-64 times scaled, below 2^63: below one half
  return true;
}
inline bool few_decimals_as_integer(double value, int decimals, std::uint64_t& n) {
  switch (decimals) {
    case 0:
      return few_decimals_as_integer<0>(value, n);
    case 1:
      return few_decimals_as_integer<1>(value, n);
    case 2:
      return few_decimals_as_integer<2>(value, n);
    case 3:
      return few_decimals_as_integer<3>(value, n);
    default:
      return false;
  }
}

// The room write_grouped_fixed asks of the window.
inline constexpr std::size_t kMostGroupedFixed = 32;

// n / 10^kDecimals in fixed notation, "-" first when `negative`, its integer part grouped:
// "-1,234.50", made from the right to end at `end`, a group of thousands a store; returns where
// it starts. It writes only within the kMostGroupedFixed bytes before `end`: the longest text,
// "-18,446,744,073,709,551,615" or "-1,844,674,407,370,955,161.5", with a lead group's comma
// and zeros before it.
// An integer of 32 bits is divided in 32 bits, the cheaper.
template <int kDecimals, typename Unsigned = std::uint64_t>
VALUEIO_ALWAYS_INLINE char* grouped_fixed_before(bool negative, Unsigned n, char* end) {
  char* at = end;
  Unsigned integer = n;
  if constexpr (kDecimals > 0) {
    constexpr auto kScale = static_cast<Unsigned>(kPowersOfTen[kDecimals]);
    integer = n / kScale;
    // The decimals three at a time from the same table, each group's comma written over by
    // what comes before it (the point at last).
    auto fraction = static_cast<std::uint32_t>(n - integer * kScale);
    for (int i = 0; i < kDecimals / 3; ++i) {
      // What is left for the three decimals nearest the point is below 1000 already.
      const bool first = i + 1 == kDecimals / 3 && kDecimals % 3 == 0;
      std::memcpy(at - 4, &kCommaGroups[first ? fraction : fraction % 1000], 4);
      at -= 3;
      if (!first) fraction /= 1000;
    }
    if constexpr (kDecimals % 3 == 2) {
      at -= 2;
      std::memcpy(at, &kDigitPairs[2 * fraction], 2);
    } else if constexpr (kDecimals % 3 == 1) {
      *--at = static_cast<char>('0' + fraction);
    }
    *--at = '.';
  }
  for (; integer >= 1000; integer /= 1000) {
    at -= 4;
    std::memcpy(at, &kCommaGroups[static_cast<std::size_t>(integer % 1000)], 4);
  }
  // The lead, 1 to 3 digits: its group without the comma and the leading zeros.
  at -= 4;
  std::memcpy(at, &kCommaGroups[static_cast<std::size_t>(integer)], 4);
  at += kLeadingZeros[static_cast<std::size_t>(integer)];
  if (negative) *--at = '-';
  return at;
}

// A text so made in a local buffer, from `start` to `end`, into the window whole in a few moves.
VALUEIO_ALWAYS_INLINE void put_short(const char* start, const char* end,
                                     exported::destination& out) {
  const auto size = static_cast<std::size_t>(end - start);
  exported::copy_short_text<kMostGroupedFixed>(out.reserve(kMostGroupedFixed), start, size);
  out.commit(size);
}

// grouped_fixed_before into the window.
template <int kDecimals, typename Unsigned = std::uint64_t>
VALUEIO_ALWAYS_INLINE void write_grouped_fixed(bool negative, Unsigned n,
                                               exported::destination& out) {
  char text[kMostGroupedFixed];
  char* end = text + kMostGroupedFixed;
  put_short(grouped_fixed_before<kDecimals, Unsigned>(negative, n, end), end, out);
}

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_LAYOUT_GROUPED_H_
