#include "base/decimal_to_real.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <limits>
#include <system_error>

#include "base/bounds.h"

namespace valueio {
inline namespace v3 {
namespace detail {
namespace {

constexpr auto kHeld = static_cast<std::size_t>(kMostHeldDigits);

template <typename Real>
Real decimal_to(std::string_view digits, bool more, std::int64_t exponent) {
  if (digits.size() > kHeld) {
    more = more || digits.find_first_not_of('0', kHeld) != std::string_view::npos;
    digits = digits.substr(0, kHeld);
  }
  // Trailing zeros decide nothing, and without them a short number takes the fast way.
  if (!more) {
    const std::size_t last = digits.find_last_not_of('0');
    if (last == std::string_view::npos) return 0;
    digits = digits.substr(0, last + 1);
  }
  if (digits.empty()) return 0;
  exponent = std::clamp(exponent, -kFarthestExponent, kFarthestExponent);

  // Clinger's fast path, the usual answer, for nineteen digits or fewer: an integer 64 bits hold.
  if (!more && digits.size() <= 19) {
    std::uint64_t n = 0;
    for (const char c : digits) n = n * 10 + static_cast<std::uint64_t>(c - '0');
    Real value = 0;
    if (exact_decimal_to(n, exponent - static_cast<std::int64_t>(digits.size() - 1), value)) {
      return value;
    }
  }

  // "d.ddd", then a final 1 standing for the nonzero digits dropped: the scanner keeps
  // kMostHeldDigits digits, more than the 767 that a halfway point between doubles can have, so
  // that this 1 can only lift the value off a tie, as those digits do.
  char text[kHeld + 16];
  char* out = text;
  *out++ = digits[0];
  if (digits.size() > 1 || more) {
    *out++ = '.';
    out = std::copy(digits.begin() + 1, digits.end(), out);
    if (more) *out++ = '1';
  }
  *out++ = 'e';
  std::uint32_t magnitude = static_cast<std::uint32_t>(exponent < 0 ? -exponent : exponent);
  if (exponent < 0) *out++ = '-';
  char reversed[8];
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (count > 0) *out++ = reversed[--count];

  // fast_float's own Clinger fast path, which would round twice where Real's arithmetic is
  // wider than Real (x87), takes what the one above takes, so never answers here: its answers
  // come from integers.
  Real value = 0;
  const auto result = fast_float::from_chars(text, out, value);
  // This version rounds beyond the range to an infinity and below it to zero, as strtod does;
  // later ones also say so with result_out_of_range, and may then leave the value alone.
  if (result.ec == std::errc::result_out_of_range) {
    value = exponent > 0 ? std::numeric_limits<Real>::infinity() : Real{0};
  }
  return value;
}

}  // namespace

double decimal_to_double(std::string_view digits, bool more, std::int64_t exponent) {
  return decimal_to<double>(digits, more, exponent);
}

float decimal_to_float(std::string_view digits, bool more, std::int64_t exponent) {
  return decimal_to<float>(digits, more, exponent);
}

}  // namespace detail
}  // namespace v3
}  // namespace valueio
