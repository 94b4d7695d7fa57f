// Engineering notation's parts, for the layouts that write it through a destination and for the
// short texts made on the caller's stack: the mantissa with its fewest decimals, and " E" with
// the exponent.
#ifndef VALUEIO_SRC_LAYOUT_ENGINEERING_H_
#define VALUEIO_SRC_LAYOUT_ENGINEERING_H_

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "base/powers_of_ten.h"
#include "compiler.h"
#include "digits/digits.h"

namespace valueio {
inline namespace v3 {
namespace detail {

// " E" and an engineering exponent, a multiple of 3 from -324 to 306: each text made once, in
// eight bytes with its size in the last, so that it is copied in two moves.
inline constexpr int kLeastExponent = -324;
inline constexpr auto kExponentTexts = [] {
  std::array<std::array<char, 8>, (306 - kLeastExponent) / 3 + 1> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    const int exponent = kLeastExponent + 3 * static_cast<int>(i);
    std::array<char, 8>& text = table[i];
    std::size_t size = 0;
    text[size++] = ' ';
    text[size++] = 'E';
    if (exponent < 0) text[size++] = '-';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude >= 100) text[size++] = static_cast<char>('0' + magnitude / 100);
    if (magnitude >= 10) text[size++] = static_cast<char>('0' + magnitude / 10 % 10);
    text[size++] = static_cast<char>('0' + magnitude % 10);
    text[7] = static_cast<char>(size);
  }
  return table;
}();

// " E" and the exponent, to end at `end`: three to six bytes in two moves, none past `end`.
VALUEIO_ALWAYS_INLINE char* exponent_before(int exponent, char* end) {
  const auto& text = kExponentTexts[static_cast<unsigned>(exponent - kLeastExponent) / 3];
  const auto size = static_cast<std::size_t>(text[7]);  // 3 (" E0") to 6 (" E-324")
  char* to = end - size;
  if (size >= 4) {
    std::memcpy(to, text.data(), 4);
    std::memcpy(end - 4, text.data() + size - 4, 4);
  } else {
    std::memcpy(to, text.data(), 2);
    to[2] = text[2];
  }
  return to;
}

// A nonzero value in engineering notation: a mantissa in [1, 1000), rounded to its own fewest
// decimals, and an exponent that is a multiple of 3. Every intermediate mantissa is kept as a
// Real, so a float is worked in single precision.
template <typename Real>
struct Engineering {
  Real mantissa;
  int exponent;
  Rounded fewest;  // the mantissa rounded, its digits in long_form where they do not fit
};
template <typename Real>
VALUEIO_ALWAYS_INLINE Engineering<Real> engineering_of(Real value, Decimal& long_form) {
  const double magnitude = std::fabs(static_cast<double>(value));
  int exponent = decimal_exponent(magnitude);
  // Each step rounded to Real once, where the arithmetic is wider (x87): ten times a mantissa
  // is exact in the registers, and only the store rounds it.
  auto mantissa = stored(static_cast<Real>(times_power_of_ten(magnitude, -exponent)));
  while (exponent % 3 != 0 || mantissa < 1) {
    mantissa = stored(static_cast<Real>(10 * mantissa));
    --exponent;
  }
  if (value < 0) mantissa = -mantissa;
  Rounded fewest = fewest_fixed(mantissa, long_form);
  const bool thousand = fewest.fits() ? fewest.n >= 1000 * kPowersOfTen[fewest.scale]
                                      : long_form.count != 0 && long_form.exponent >= 3;
  if (thousand) {  // rounded up to 1000: that is 1 of the next exponent
    mantissa = rounded_once(mantissa, Real{1000}, [](Real a, Real b) { return a / b; });
    exponent += 3;
    fewest = fewest_fixed(mantissa, long_form);
  }
  return {mantissa, exponent, fewest};
}

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_LAYOUT_ENGINEERING_H_
