// The entrance's questions of decimals and of significant digits: answered in 64-bit integers
// wherever the scaled value fits them, in 128-bit ones where those hold it, and by the exact
// big-integer arithmetic of exact_digits.cpp elsewhere. Without a 128-bit type (VALUEIO_HAS_WIDE
// 0) the exact arithmetic answers everything the 128-bit paths would have.
#include "digits/digits.h"

#include <algorithm>

#include "base/binary.h"
#include "base/digit_text.h"
#include "base/powers_of_ten.h"
#include "base/rounding.h"
#include "compiler.h"

namespace valueio {
inline namespace v3 {
namespace detail {
namespace {

// out = n * 10^-scale for n > 0, without the trailing zeros of n.
void set_scaled(std::uint64_t n, int scale, Decimal& out) {
  int count = decimal_digits(n);
  write_digits(n, count, out.digits);
  out.exponent = count - 1 - scale;
  while (out.digits[count - 1] == '0') --count;
  out.count = count;
}

#if VALUEIO_HAS_WIDE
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

// |value| * 10^decimals rounded to an integer, ties to even, where decimals is at most 19 and
// that integer fits 64 bits; false elsewhere.
bool fixed_as_integer(const Binary& binary, int decimals, std::uint64_t& n) {
  if (decimals > 19 || binary.exponent >= 64) return false;
  if (binary.exponent >= 0) {  // an integer: exact when it fits
    if (binary.exponent > 0 && binary.significand >> (64 - binary.exponent) != 0) return false;
    const Wide scaled =
        static_cast<Wide>(binary.significand << binary.exponent) * kPowersOfTen[decimals];
    if (scaled >> 64 != 0) return false;
    n = static_cast<std::uint64_t>(scaled);
    return true;
  }
  if (binary.exponent <= -128) {
    n = 0;  // below 2^-75: nothing shows in 19 decimals
    return true;
  }
  const int s = -binary.exponent;
  const Wide scaled = static_cast<Wide>(binary.significand) * kPowersOfTen[decimals];
  if (s < 64) {  // the usual case, from 2^-11 up: the rest and its half fit 64 bits
    const auto low = static_cast<std::uint64_t>(scaled);
    const auto high = static_cast<std::uint64_t>(scaled >> 64);
    if (high >> s != 0) return false;
    n = low >> s | high << (64 - s);
    const std::uint64_t unit = std::uint64_t{1} << s;
    if (rounds_up(low & (unit - 1), unit >> 1, (n & 1) != 0)) ++n;
    return true;
  }
  const Wide whole = scaled >> s;
  if (whole >> 64 != 0) return false;
  n = static_cast<std::uint64_t>(whole);
  const Wide rest = scaled & ((Wide{1} << s) - 1);
  const Wide half = Wide{1} << (s - 1);
  if (rounds_up(rest, half, (n & 1) != 0)) ++n;
  return true;
}
#endif

// Where the answer does not fit 64 bits: in 128 bits where they hold the scaled value, exactly
// elsewhere. Out of line for bench/run.sh's start-up figure (4 instructions more in line for three
// empty answers).
VALUEIO_NOINLINE Rounded long_decimals(const Binary& binary, double value, int decimals,
                                       Decimal& long_form) {
  long_form.negative = binary.negative;
#if VALUEIO_HAS_WIDE
  if (Wide n; round_scaled(binary.significand, binary.exponent, decimals, n)) {
    set_scaled(n, decimals, long_form);
    return {0, decimals, Rounded::Form::digits};
  }
#endif
  exact_decimals(value, decimals, long_form);
  return {0, decimals, Rounded::Form::digits};
}

}  // namespace

Rounded round_to_decimals(double value, int decimals, Decimal& long_form) {
  const Binary binary = binary_of(value);
#if VALUEIO_HAS_WIDE
  if (std::uint64_t n; fixed_as_integer(binary, decimals, n)) {
    return {n, decimals, Rounded::Form::integer};
  }
#endif
  return long_decimals(binary, value, decimals, long_form);
}

Rounded round_to_significant(double value, int significant, Decimal& long_form) {
  const Binary binary = binary_of(value);
  if (binary.significand == 0) return {0, 0, Rounded::Form::integer};
  const int exponent = decimal_exponent(value < 0 ? -value : value);
  const int scale = significant - 1 - exponent;
#if VALUEIO_HAS_WIDE
  if (Wide n; significant <= kMostWidePower &&
              round_scaled(binary.significand, binary.exponent, scale, n)) {
    if (n >> 64 == 0) return {static_cast<std::uint64_t>(n), scale, Rounded::Form::integer};
    long_form.negative = binary.negative;
    set_scaled(n, scale, long_form);
    return {0, scale, Rounded::Form::digits};
  }
#endif
  exact_significant(value, significant, long_form);
  return {0, scale, Rounded::Form::digits};
}

Decimal& digits_of(const Rounded& rounded, bool negative, Decimal& long_form) {
  if (!rounded.fits()) return long_form;
  long_form.negative = negative;
  if (rounded.n == 0) {
    long_form.count = 0;
    long_form.exponent = 0;
  } else {
    set_scaled(rounded.n, rounded.scale, long_form);
  }
  return long_form;
}

}  // namespace detail
}  // namespace v3
}  // namespace valueio
