/*
 * Turns a double into short text: NaN and infinity return at once as literals, and other values
 * are rounded to six significant digits and laid out in one of three forms chosen by the decimal
 * exponent. No terminator is written, so only the returned view's length marks the end.
 */
#include "general.h"

#include <cmath>

#include "digits/digits.h"

namespace countersink {
namespace {

constexpr int kPrecision = 6;

// Drops the trailing zeros of the kept digits from `first` on; returns how many are left.
int without_trailing_zeros(const char* digits, int first) {
  int end = kPrecision;
  while (end > first && digits[end - 1] == '0') --end;
  return end;
}

}  // namespace

std::string_view general_text(double value, char (&text)[kGeneralSize]) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

  // The library's digits, rounded once from the exact value as printf rounds them.
  valueio::detail::Decimal long_form;
  const valueio::detail::Decimal& rounded = valueio::detail::digits_of(
      valueio::detail::round_to_significant(value, kPrecision, long_form), std::signbit(value),
      long_form);

  char* out = text;
  // The sign bit, not a comparison with 0, so that -0.0 gives "-0".
  if (std::signbit(value)) *out++ = '-';
  if (rounded.count == 0) {
    *out++ = '0';
    return {text, static_cast<std::size_t>(out - text)};
  }
  char digits[kPrecision];
  for (int i = 0; i < kPrecision; ++i) digits[i] = i < rounded.count ? rounded.digits[i] : '0';
  const int exponent = rounded.exponent;

  // The exponent is taken after rounding: 999999.7 rounds up to 1000000, whose exponent 6 gives
  // "1e+06".
  if (exponent < -4 || exponent >= kPrecision) {
    *out++ = digits[0];
    const int end = without_trailing_zeros(digits, 1);
    if (end > 1) *out++ = '.';
    for (int i = 1; i < end; ++i) *out++ = digits[i];
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude >= 100) *out++ = static_cast<char>('0' + magnitude / 100);
    *out++ = static_cast<char>('0' + magnitude / 10 % 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
  } else if (exponent >= 0) {
    for (int i = 0; i <= exponent; ++i) *out++ = digits[i];
    // Trimming starts past the integer digits, so that 100 keeps its own zeros.
    const int end = without_trailing_zeros(digits, exponent + 1);
    if (end > exponent + 1) *out++ = '.';
    for (int i = exponent + 1; i < end; ++i) *out++ = digits[i];
  } else {
    *out++ = '0';
    *out++ = '.';
    // One zero fewer than the exponent's magnitude: 0.00012 has exponent -4, so three zeros go
    // before "12".
    for (int i = -1; i > exponent; --i) *out++ = '0';
    const int end = without_trailing_zeros(digits, 0);
    for (int i = 0; i < end; ++i) *out++ = digits[i];
  }
  return {text, static_cast<std::size_t>(out - text)};
}

}  // namespace countersink
