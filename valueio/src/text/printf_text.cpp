// printf_text.h's texts: the fixed one is the layout's ungrouped fixed text; the "%g" one is laid
// out here from the digit engine's six significant digits.
#include <valueio/printf_text.h>

#include <cmath>
#include <string_view>

#include "digits/digits.h"
#include "layout/convert.h"

namespace valueio {
inline namespace v3 {

// Ties the size that the public header promises to the layout's own, checked at four decimals, so
// that the two cannot drift apart there unnoticed.
static_assert(printf_fixed_size(4) == detail::ungrouped_fixed_size(4));

char* printf_fixed(double value, int decimals, char* out) {
  return detail::write_ungrouped_fixed(value, decimals, out);
}

namespace {

constexpr int kPrecision = 6;

// Where the kept digits from `first` on end once their trailing zeros are dropped.
int without_trailing_zeros(const char* digits, int first) {
  // Never goes below `first`, so zeros before it, such as the integer part's, are kept.
  int end = kPrecision;
  while (end > first && digits[end - 1] == '0') --end;
  return end;
}

char* copy(std::string_view word, char* out) {
  for (const char c : word) *out++ = c;
  return out;
}

}  // namespace

// Returns the end of the text and writes no NUL; the longest form, as in "-1.23457e-308", takes 13
// characters.
char* printf_general(double value, char* out) {
  // The sign bit, not a comparison with zero, so that negative zero gives "-0".
  if (std::signbit(value)) *out++ = '-';
  if (std::isnan(value)) return copy("nan", out);
  if (std::isinf(value)) return copy("inf", out);

  detail::Decimal long_form;
  const detail::Decimal& rounded = detail::digits_of(
      detail::round_to_significant(value, kPrecision, long_form), std::signbit(value), long_form);
  if (rounded.count == 0) {
    *out++ = '0';
    return out;
  }
  char digits[kPrecision];
  // Fewer than six digits may come back; the zeros fill integer places, as in 100000.
  for (int i = 0; i < kPrecision; ++i) digits[i] = i < rounded.count ? rounded.digits[i] : '0';
  const int exponent = rounded.exponent;

  // The exponent is the rounded digits' own: 999999.6 rounds up to 1000000 and gives "1e+06".
  if (exponent < -4 || exponent >= kPrecision) {
    *out++ = digits[0];
    const int end = without_trailing_zeros(digits, 1);
    if (end > 1) *out++ = '.';
    for (int i = 1; i < end; ++i) *out++ = digits[i];
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    // At least two exponent digits, as printf writes: 5 gives "05", 308 all three.
    if (magnitude >= 100) *out++ = static_cast<char>('0' + magnitude / 100);
    *out++ = static_cast<char>('0' + magnitude / 10 % 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
  } else if (exponent >= 0) {
    for (int i = 0; i <= exponent; ++i) *out++ = digits[i];
    // For 1500, exponent 3, `end` stays at 4 and no point is written.
    const int end = without_trailing_zeros(digits, exponent + 1);
    if (end > exponent + 1) *out++ = '.';
    for (int i = exponent + 1; i < end; ++i) *out++ = digits[i];
  } else {
    *out++ = '0';
    *out++ = '.';
    // For 0.00123, exponent -3, this writes two zeros before "123".
    for (int i = -1; i > exponent; --i) *out++ = '0';
    const int end = without_trailing_zeros(digits, 0);
    for (int i = 0; i < end; ++i) *out++ = digits[i];
  }
  return out;
}

}  // namespace v3
}  // namespace valueio
