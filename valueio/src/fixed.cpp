/*
 * Writes a double in fixed notation using integers where it can. write_fixed splits the value into
 * a whole number over a power of two, multiplies by a power of ten, rounds the quotient and lets
 * write_scaled place the point. NaN, infinities, large values and other precisions go to
 * std::to_chars.
 */
#include "fixed.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>

namespace valueio::detail {
namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t kPowers[] = {1,      10,      100,      1000,      10000,
                                     100000, 1000000, 10000000, 100000000, 1000000000};
constexpr int kMostPlaces = 9;

}  // namespace

char* write_scaled(char* out, bool negative, std::uint64_t n, int places) {
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  const auto count = static_cast<std::size_t>(end - digits);
  const auto decimals = static_cast<std::size_t>(places);
  if (negative) *out++ = '-';
  // With n = 5 and places = 3 there is one digit, so "0.", two zeros and "5" give "0.005".
  if (count <= decimals) {
    *out++ = '0';
    *out++ = '.';
    out = std::fill_n(out, decimals - count, '0');
    return std::copy_n(digits, count, out);
  }
  out = std::copy_n(digits, count - decimals, out);
  if (decimals > 0) *out++ = '.';
  return std::copy_n(digits + count - decimals, decimals, out);
}

char* write_fixed(char* out, char* limit, double value, int precision) {
  // |value| = m * 2^e exactly; below 1e9 with at most nine decimals, value * 10^precision
  // rounded to an integer fits 64 bits, and its exact remainder decides the rounding.
  const double magnitude = std::fabs(value);
  // The comparison is negated so that NaN, which fails every comparison, also leaves here.
  if (precision < 0 || precision > kMostPlaces || !(magnitude < 1e9)) {
    return std::to_chars(out, limit, value, std::chars_format::fixed, precision).ptr;
  }
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const auto biased = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((1ULL << 52) - 1);
  const std::uint64_t m = biased == 0 ? fraction : fraction | 1ULL << 52;
  const int shift = biased == 0 ? 1074 : 1075 - biased;  // the value is m / 2^shift
  std::uint64_t n = 0;
  if (shift <= 0) {
    n = (m << -shift) * kPowers[precision];
  } else if (shift < 120) {
    const Wide scaled = static_cast<Wide>(m) * kPowers[precision];
    n = static_cast<std::uint64_t>(scaled >> shift);
    const Wide rest = scaled & ((static_cast<Wide>(1) << shift) - 1);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    // A tie goes to the even digit: 0.125 to two places is 12.5, so n stays 12, while 0.375 is
    // 37.5 and becomes 38.
    if (rest > half || (rest == half && (n & 1) != 0)) ++n;
  }  // beyond: below 2^-67, nothing shows in nine decimals
  // The sign comes from the value, not n, so -0.001 to two places gives "-0.00".
  return write_scaled(out, std::signbit(value), n, precision);
}

}  // namespace valueio::detail
