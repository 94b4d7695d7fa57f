// The floors of the instruction counts: for a row of bench/instructions.cpp, the fewest
// instructions found that make the same bytes as vpr, written by hand for that one format text
// and nothing else, each then written with one fwrite as vpr's text is. They are the project's
// own yardstick beside {fmt}, which writes other bytes; tests/valueio/floors_test.cpp holds
// each to the library's bytes.
#ifndef BENCH_FLOORS_H_
#define BENCH_FLOORS_H_

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace floors {

// ",000" to ",999", four bytes each.
inline constexpr auto kGroups = [] {
  std::array<char, 4 * 1000> table{};
  for (std::size_t n = 0; n < 1000; ++n) {
    table[4 * n] = ',';
    table[4 * n + 1] = static_cast<char>('0' + n / 100);
    table[4 * n + 2] = static_cast<char>('0' + n / 10 % 10);
    table[4 * n + 3] = static_cast<char>('0' + n % 10);
  }
  return table;
}();

// n grouped in threes, written to end just before `end`; returns where it starts. Room for 4
// bytes before the text is written over.
template <typename Unsigned>
inline char* grouped_before(Unsigned n, char* end) {
  char* at = end;
  for (; n >= 1000; n /= 1000) {
    at -= 4;
    std::memcpy(at, &kGroups[4 * static_cast<std::size_t>(n % 1000)], 4);
  }
  at -= 4;
  std::memcpy(at, &kGroups[4 * static_cast<std::size_t>(n)], 4);
  return at + (n >= 100 ? 1 : n >= 10 ? 2 : 3);
}

// "ld" of an int32_t: "-1,234,567". Returns the text's start; it ends at `end`.
inline char* ld(std::int32_t value, char* end) {
  const auto bits = static_cast<std::uint32_t>(value);
  char* at = grouped_before(value < 0 ? 0 - bits : bits, end);
  if (value < 0) *--at = '-';
  return at;
}

// Room enough for any text of these rows: a double's 309 integer digits and their commas.
inline constexpr std::size_t kRoom = 512;

// "%.3lf in" through snprintf, grouped: the rare values, which the floor does not race.
inline char* printed_in(double value, char* end) {
  char text[kRoom];
  std::snprintf(text, sizeof text, "%.3f in", value);
  const std::size_t size = std::strlen(text);
  const char* point = std::strchr(text, '.');
  char* at = end - size;
  if (point == nullptr) return static_cast<char*>(std::memcpy(at, text, size));  // inf, nan
  const bool negative = text[0] == '-';
  const char* digits = text + (negative ? 1 : 0);
  const auto count = static_cast<std::size_t>(point - digits);
  at = end - static_cast<std::size_t>(text + size - point);
  std::memcpy(at, point, static_cast<std::size_t>(text + size - point));
  for (std::size_t i = count; i > 0; --i) {
    if ((count - i) % 3 == 0 && i != count) *--at = ',';
    *--at = digits[i - 1];
  }
  if (negative) *--at = '-';
  return at;
}

// "%.3lf in": "-12,345.678 in", where |value| * 1000 is an integer of 64 bits, rounded exactly
// (ties to even) from the value's bits: the significand times 1000 fits 63 bits. Elsewhere (from
// 2^53 up, an infinity, NaN), snprintf's digits, grouped.
inline char* three_decimals_in(double value, char* end) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = bits >> 63 != 0;
  const auto biased = static_cast<int>(bits >> 52 & 0x7ff);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t m = biased == 0 ? fraction : fraction | std::uint64_t{1} << 52;
  const int e = (biased == 0 ? 1 : biased) - 1075;
  if (e > 0) return printed_in(value, end);
  std::uint64_t n = m * 1000;
  if (e <= -64) {
    n = 0;  // below 2^-64 * 2^63: under one half of the last place
  } else if (e < 0) {
    const int s = -e;
    const std::uint64_t rest = n & ((std::uint64_t{1} << s) - 1);
    const std::uint64_t half = std::uint64_t{1} << (s - 1);
    n >>= s;
    if (rest > half || (rest == half && (n & 1) != 0)) ++n;
  }
  const std::uint64_t integer = n / 1000;
  std::memcpy(end - 3, " in", 3);
  char* at = end - 7;
  std::memcpy(at, &kGroups[4 * static_cast<std::size_t>(n - integer * 1000)], 4);
  *at = '.';
  at = grouped_before(integer, at);
  if (negative) *--at = '-';
  return at;
}

}  // namespace floors

#endif  // BENCH_FLOORS_H_
