// Grouped fixed notation made in a local buffer: the commonest layout of all, laid out in the
// entry points of the plain texts themselves as well as in layout.cpp.
#ifndef VALUEIO_SRC_LAYOUT_GROUPED_H_
#define VALUEIO_SRC_LAYOUT_GROUPED_H_

#include <valueio/valueio.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/digit_text.h"
#include "base/powers_of_ten.h"
#include "io.h"

namespace valueio::inline VALUEIO_ABI::detail {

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

// The room write_grouped_fixed asks of the window.
inline constexpr std::size_t kMostGroupedFixed = 32;

// n / 10^kDecimals in fixed notation, "-" first when `negative`, its integer part grouped:
// "-1,234.50". Made from the right in a local buffer, a group of thousands a store, then copied
// whole: a copy of fixed size is a few moves, where one of the text's own size is a call.
// An integer of 32 bits is divided in 32 bits, the cheaper.
template <int kDecimals, typename Unsigned = std::uint64_t>
VALUEIO_ALWAYS_INLINE void write_grouped_fixed(bool negative, Unsigned n, Writer& out) {
  // The longest text, "-18,446,744,073,709,551,615" or "-1,844,674,407,370,955,161.5", fits
  // kEnd, and the copy reads kEnd from its start.
  constexpr std::size_t kEnd = kMostGroupedFixed;
  char text[kEnd + kEnd];
  char* at = text + kEnd;
  Unsigned integer = n;
  if constexpr (kDecimals > 0) {
    constexpr auto kScale = static_cast<Unsigned>(kPowersOfTen[kDecimals]);
    integer = n / kScale;
    // The decimals three at a time from the same table, each group's comma written over by
    // what comes before it (the point at last).
    auto fraction = static_cast<std::uint32_t>(n - integer * kScale);
    for (int i = 0; i < kDecimals / 3; ++i, fraction /= 1000) {
      std::memcpy(at - 4, &kCommaGroups[fraction % 1000], 4);
      at -= 3;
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
    std::memcpy(at, &kCommaGroups[integer % 1000], 4);
  }
  // The lead, 1 to 3 digits: its group without the comma and the leading zeros.
  at -= 4;
  std::memcpy(at, &kCommaGroups[integer], 4);
  at += kLeadingZeros[integer];
  if (negative) *--at = '-';
  char* to = out.reserve(kEnd);
  std::memcpy(to, at, kEnd);
  out.commit(static_cast<std::size_t>(text + kEnd - at));
}

}  // namespace valueio::inline VALUEIO_ABI::detail

#endif  // VALUEIO_SRC_LAYOUT_GROUPED_H_
