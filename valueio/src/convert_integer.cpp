/*
 * Writes integers as printf would, without calling it. integer_text has integer_value reduce the
 * raw bits to a sign and magnitude, then works out digits, prefix, zeros and padding as separate
 * counts before writing them in one pass from left to right. The buffer must hold integer_capacity
 * characters, and no terminator is added.
 */
#include <algorithm>
#include <charconv>
#include <cstring>

#include "convert.h"

namespace valueio::detail {
namespace {

constexpr std::size_t kMostDigits = 22;  // 2^64 - 1 in octal

// An absent field counts as 0 here, so code that must tell "no precision" from "precision 0"
// compares parsed.precision itself.
std::size_t field(std::int16_t value) {
  return value == kNoField ? 0 : static_cast<std::size_t>(value);
}

std::size_t digits_of(char* out, std::uint64_t magnitude, Letter letter) {
  if (letter != Letter::o && letter != Letter::x && letter != Letter::X) {
    return static_cast<std::size_t>(std::to_chars(out, out + kMostDigits, magnitude).ptr - out);
  }
  const int base = letter == Letter::o ? 8 : 16;
  char* end = std::to_chars(out, out + kMostDigits, magnitude, base).ptr;
  if (letter == Letter::X)
    std::transform(out, end, out, [](char c) { return c >= 'a' ? c - 32 : c; });
  return static_cast<std::size_t>(end - out);
}

}  // namespace

std::size_t integer_capacity(const ParsedFormat& parsed) {
  return std::max(field(parsed.width), field(parsed.precision) + 3) + kMostDigits + 3;
}

IntegerValue integer_value(std::uint64_t bits, int bits_width, const ParsedFormat& parsed) {
  if (parsed.length == Length::hh) bits_width = 8;
  if (parsed.length == Length::h) bits_width = std::min(bits_width, 16);
  // A shift by 64 would be undefined, so the full width takes its mask directly.
  bits &= bits_width >= 64 ? ~0ULL : (1ULL << bits_width) - 1;
  // The variables are 32 bits at most: their value fits an int64_t either way.
  if (const std::uint64_t sign = 1ULL << (bits_width - 1);
      is_signed_letter(parsed.letter) && bits & sign) {
    // Two's complement undone in unsigned arithmetic: 8 bits of 0xFF have sign 128, so 256 - 255
    // gives magnitude 1, shown as -1.
    return {true, (sign << 1) - bits};
  }
  return {false, bits};
}

std::size_t integer_text(char* out, std::uint64_t bits, int bits_width,
                         const ParsedFormat& parsed) {
  const Letter letter = parsed.letter;
  const auto [negative, magnitude] = integer_value(bits, bits_width, parsed);

  char digits[kMostDigits];
  // printf shows no digits for a zero value with precision 0.
  const std::size_t count =
      parsed.precision == 0 && magnitude == 0 ? 0 : digits_of(digits, magnitude, letter);
  const bool alternate = parsed.has('#');
  char prefix[2] = {};
  std::size_t prefix_size = 0;
  if (is_signed_letter(letter)) {
    if (negative)
      prefix[prefix_size++] = '-';
    else if (parsed.has('+'))
      prefix[prefix_size++] = '+';
    else if (parsed.has(' '))
      prefix[prefix_size++] = ' ';
  } else if (alternate && magnitude != 0 && (letter == Letter::x || letter == Letter::X)) {
    prefix[prefix_size++] = '0';
    prefix[prefix_size++] = letter == Letter::x ? 'x' : 'X';
  }
  std::size_t zeros = field(parsed.precision) > count ? field(parsed.precision) - count : 0;
  // The octal "#" asks for a leading 0 only where none stands yet: 8 becomes "010", while 0 stays
  // "0" and zeros from the precision suffice.
  if (alternate && letter == Letter::o && zeros == 0 && (count == 0 || digits[0] != '0')) zeros = 1;

  const std::size_t body = prefix_size + zeros + count;
  std::size_t pad = field(parsed.width) > body ? field(parsed.width) - body : 0;
  const bool left = parsed.has('-');
  // The "0" flag yields to "-" and to any precision. Padding turned into zeros lands after the
  // prefix: "%05d" of -42 has a body of 3 and a pad of 2, giving "-0042".
  if (parsed.has('0') && !left && parsed.precision == kNoField) {
    zeros += pad;
    pad = 0;
  }
  char* at = out;
  if (!left) at = std::fill_n(at, pad, ' ');
  for (std::size_t i = 0; i < prefix_size; ++i) *at++ = prefix[i];
  at = std::fill_n(at, zeros, '0');
  for (std::size_t i = 0; i < count; ++i) *at++ = digits[i];
  if (left) at = std::fill_n(at, pad, ' ');
  return static_cast<std::size_t>(at - out);
}

Padding padding(std::size_t size, const ParsedFormat& parsed) {
  const std::size_t width = field(parsed.width);
  // Text as wide as the field or wider gets no padding and is never cut; testing first keeps the
  // unsigned difference from wrapping.
  const std::size_t pad = width > size ? width - size : 0;
  if (parsed.has('-')) return {0, pad};
  return {pad, 0};
}

}  // namespace valueio::detail
