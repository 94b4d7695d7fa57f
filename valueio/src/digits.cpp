// The short paths of the digit engine: rounded digits in 64- and 128-bit integers wherever the
// scaled value fits them. What they do not reach goes to the exact big-integer arithmetic of
// exact_digits.cpp.
#include "digits.h"

#include <algorithm>

#include "binary.h"
#include "digit_text.h"
#include "powers_of_ten.h"
#include "rounding.h"

namespace valueio::detail {
namespace {

// out = n * 10^-scale for n > 0, without the trailing zeros of n.
void set_scaled(std::uint64_t n, int scale, Decimal& out) {
  int count = decimal_digits(n);
  write_digits(n, count, out.digits);
  out.exponent = count - 1 - scale;
  while (out.digits[count - 1] == '0') --count;
  out.count = count;
}

// out = n * 10^-scale, without the trailing zeros of n.
void set_scaled(Wide n, int scale, Decimal& out) {
  if (n == 0) {
    out.count = 0;
    out.exponent = 0;
    return;
  }
  constexpr std::uint64_t kTen19 = kPowersOfTen[19];
  if (n >> 64 == 0) return set_scaled(static_cast<std::uint64_t>(n), scale, out);
  int count;
  {
    const Wide high = n / kTen19;
    const auto low = static_cast<std::uint64_t>(n % kTen19);
    if (high >> 64 == 0) {
      const auto top = static_cast<std::uint64_t>(high);
      count = decimal_digits(top);
      write_digits(top, count, out.digits);
    } else {  // n < 2^128 < 10^39: at most one more digit above 38
      const auto top = static_cast<std::uint64_t>(high / kTen19);
      const auto middle = static_cast<std::uint64_t>(high % kTen19);
      count = decimal_digits(top);
      write_digits(top, count, out.digits);
      write_digits(middle, 19, out.digits + count);
      count += 19;
    }
    write_digits(low, 19, out.digits + count);
    count += 19;
  }
  out.exponent = count - 1 - scale;
  while (out.digits[count - 1] == '0') --count;
  out.count = count;
}

// round(m * 2^e * 10^t), ties to even, when the numerator and the denominator of that
// fraction fit 127 bits; false when they do not.
bool round_scaled(std::uint64_t m, int e, int t, Wide& n) {
  const int ten_up = t > 0 ? t : 0;
  const int ten_down = t < 0 ? -t : 0;
  const int two_up = e > 0 ? e : 0;
  const int two_down = e < 0 ? -e : 0;
  if (ten_up > kMostWidePower || ten_down > kMostWidePower) return false;
  Wide numerator = m;
  if (ten_up > 0) {
    const Wide power = wide_power_of_ten(ten_up);
    if (bit_length(numerator) + bit_length(power) > 127) return false;
    numerator *= power;
  }
  if (two_up > 0) {
    if (bit_length(numerator) + two_up > 127) return false;
    numerator <<= two_up;
  }
  if (ten_down == 0) {
    if (two_down == 0) {
      n = numerator;
      return true;
    }
    // Below one half of the last place: a zero, however far below.
    if (two_down > bit_length(numerator)) {
      n = 0;
      return true;
    }
    if (two_down > 127) return false;
    n = numerator >> two_down;
    const Wide rest = numerator & ((Wide{1} << two_down) - 1);
    const Wide half = Wide{1} << (two_down - 1);
    if (rounds_up(rest, half, (n & 1) != 0)) ++n;
    return true;
  }
  Wide denominator = wide_power_of_ten(ten_down);
  if (bit_length(denominator) + two_down > 127) {
    if (bit_length(numerator) + 1 < bit_length(denominator) + two_down) {
      n = 0;  // below one half
      return true;
    }
    return false;
  }
  denominator <<= two_down;
  n = numerator / denominator;
  const Wide twice_rest = (numerator % denominator) << 1;
  if (rounds_up(twice_rest, denominator, (n & 1) != 0)) ++n;
  return true;
}

}  // namespace

bool fixed_as_integer(double value, int decimals, std::uint64_t& n) {
  const Binary binary = binary_of(value);
  if (decimals > 19 || binary.exponent >= 64) return false;
  if (binary.exponent >= 0) {  // an integer: exact when it fits
    if (decimals > 0 ||
        (binary.exponent > 0 && binary.significand >> (64 - binary.exponent) != 0)) {
      return false;
    }
    n = binary.significand << binary.exponent;
    return true;
  }
  if (binary.exponent <= -128) {
    n = 0;  // below 2^-75: nothing shows in 19 decimals
    return true;
  }
  const int s = -binary.exponent;
  const Wide scaled = static_cast<Wide>(binary.significand) * kPowersOfTen[decimals];
  const Wide whole = scaled >> s;
  if (whole >> 64 != 0) return false;
  n = static_cast<std::uint64_t>(whole);
  const Wide rest = scaled & ((Wide{1} << s) - 1);
  const Wide half = Wide{1} << (s - 1);
  if (rounds_up(rest, half, (n & 1) != 0)) ++n;
  return true;
}

void with_decimals(double value, int decimals, Decimal& out) {
  const Binary binary = binary_of(value);
  out.negative = binary.negative;
  if (std::uint64_t small; fixed_as_integer(value, decimals, small)) {
    if (small != 0) return set_scaled(small, decimals, out);
    out.count = 0;
    out.exponent = 0;
    return;
  }
  Wide n;
  if (round_scaled(binary.significand, binary.exponent, decimals, n)) {
    return set_scaled(n, decimals, out);
  }
  exact_decimals(value, decimals, out);
}

void with_significant(double value, int significant, Decimal& out) {
  const Binary binary = binary_of(value);
  out.negative = binary.negative;
  if (binary.significand == 0) {
    out.count = 0;
    out.exponent = 0;
    return;
  }
  const int exponent = decimal_exponent(value < 0 ? -value : value);
  const int scale = significant - 1 - exponent;
  Wide n;
  if (significant <= kMostWidePower &&
      round_scaled(binary.significand, binary.exponent, scale, n)) {
    return set_scaled(n, scale, out);
  }
  exact_significant(value, significant, out);
}

}  // namespace valueio::detail
