// Decimal digits as text, from tables made once: two or three digits per division where the
// digits of an integer are written.
#ifndef VALUEIO_SRC_BASE_DIGIT_TEXT_H_
#define VALUEIO_SRC_BASE_DIGIT_TEXT_H_

#include <valueio/valueio.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace valueio {
inline namespace v3 {
namespace detail {

// The digits of 0 to 10^kWidth - 1, each kWidth wide with its leading zeros.
template <std::size_t kWidth>
constexpr auto digit_table() {
  constexpr std::size_t kCount[] = {1, 10, 100, 1000};
  std::array<char, kWidth * kCount[kWidth]> table{};
  for (std::size_t n = 0; n < kCount[kWidth]; ++n) {
    std::size_t rest = n;
    for (std::size_t i = kWidth; i > 0; --i, rest /= 10) {
      table[kWidth * n + i - 1] = static_cast<char>('0' + rest % 10);
    }
  }
  return table;
}

inline constexpr auto kDigitPairs = digit_table<2>();    // "00" to "99"
inline constexpr auto kDigitTriples = digit_table<3>();  // "000" to "999"

// The `count` low digits of n, zeros first where it has fewer, two at a time.
inline void write_digits(std::uint64_t n, int count, char* out) {
  char* at = out + count;
  while (at - out >= 2) {
    at -= 2;
    const auto pair = static_cast<std::size_t>(n % 100) * 2;
    n /= 100;
    at[0] = kDigitPairs[pair];
    at[1] = kDigitPairs[pair + 1];
  }
  if (at != out) *--at = static_cast<char>('0' + n % 10);
}

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_BASE_DIGIT_TEXT_H_
