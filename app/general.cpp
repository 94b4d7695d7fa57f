#include "general.h"

#include <valueio/valueio.h>

#include <cmath>

namespace countersink {
namespace {

constexpr int kPrecision = 6;
// A double's exact value in decimal: a sign, up to 309 integer digits with a "," between each
// three, the point and up to 1074 decimals, the fraction of the least subnormal.
constexpr std::size_t kLongestFixed = 1 + 309 + 102 + 1 + 1074;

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

  // The library's fixed form with every decimal a double can have is the exact value, so the
  // one rounding below is the only one, as in printf. Its only "," are between thousands.
  char exact[kLongestFixed];
  const auto fixed = valueio::format_to_n(exact, sizeof exact, value, "%.1074lf");
  char plain[kLongestFixed];
  int size = 0;
  int integer_digits = -1;
  for (const char* at = exact; at != fixed.out; ++at) {
    if (*at == '.') integer_digits = size;
    if (*at >= '0' && *at <= '9') plain[size++] = *at;
  }
  if (integer_digits < 0) integer_digits = size;

  char* out = text;
  if (std::signbit(value)) *out++ = '-';
  int first = 0;
  while (first < size && plain[first] == '0') ++first;
  if (first == size) {
    *out++ = '0';
    return {text, static_cast<std::size_t>(out - text)};
  }

  char digits[kPrecision];
  for (int i = 0; i < kPrecision; ++i) digits[i] = first + i < size ? plain[first + i] : '0';
  int exponent = integer_digits - 1 - first;
  // Up when what follows the kept digits is over half a unit of the last, or exactly half and
  // the last is odd.
  const int next = first + kPrecision;
  bool up = false;
  if (next < size && plain[next] != '0') {
    bool rest = false;
    for (int i = next + 1; i < size && !rest; ++i) rest = plain[i] != '0';
    up = plain[next] > '5' ||
         (plain[next] == '5' && (rest || (digits[kPrecision - 1] - '0') % 2 != 0));
  }
  if (up) {
    int i = kPrecision - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits[0] = '1';
      ++exponent;
    }
  }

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
    const int end = without_trailing_zeros(digits, exponent + 1);
    if (end > exponent + 1) *out++ = '.';
    for (int i = exponent + 1; i < end; ++i) *out++ = digits[i];
  } else {
    *out++ = '0';
    *out++ = '.';
    for (int i = -1; i > exponent; --i) *out++ = '0';
    const int end = without_trailing_zeros(digits, 0);
    for (int i = 0; i < end; ++i) *out++ = digits[i];
  }
  return {text, static_cast<std::size_t>(out - text)};
}

}  // namespace countersink
