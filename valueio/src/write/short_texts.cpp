// The short texts of the commonest literal format texts, made where the caller keeps them: the
// header writes one with a single fwrite, or copies it where format_to writes, with no
// destination set up between.
#include <valueio/valueio.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "digits/digits.h"
#include "layout/engineering.h"
#include "layout/grouped.h"
#include "layout/layout.h"

namespace valueio {
inline namespace v3 {
namespace exported {

static_assert(kShortText >= detail::kMostGroupedFixed);

char* grouped_text(std::int64_t value, char* end) {
  // Every integer type has 32 bits at most: its magnitude is divided in 32 bits, the cheaper.
  const auto bits = static_cast<std::uint32_t>(value);
  return detail::grouped_fixed_before<0>(value < 0, value < 0 ? 0 - bits : bits, end);
}

namespace {

template <int kDecimals>
VALUEIO_ALWAYS_INLINE char* few_decimals_text(double value, char* end) {
  std::uint64_t n;
  if (!detail::few_decimals_as_integer<kDecimals>(value, n)) return nullptr;
  return detail::grouped_fixed_before<kDecimals>(std::signbit(value), n, end);
}

}  // namespace

char* fixed_text(double value, int decimals, char* end) {
  switch (decimals) {
    case 3:
      return few_decimals_text<3>(value, end);
    case 2:
      return few_decimals_text<2>(value, end);
    case 1:
      return few_decimals_text<1>(value, end);
    case 0:
      return few_decimals_text<0>(value, end);
    default:
      return nullptr;
  }
}

char* fewest_text(double value, char* end) {
  // From 2^64 up the digits never fit 64 bits: left to the long way before any is worked out.
  if (!(std::fabs(value) < 18446744073709551616.0)) return nullptr;  // infinities and NaN too
  detail::Decimal long_form;
  const detail::Rounded fewest = detail::fewest_fixed(value, long_form);
  if (!fewest.fits()) return nullptr;
  return detail::fixed_integer_before(std::signbit(value), fewest.n, fewest.scale, end);
}

char* engineering_text(double value, char* end) {
  if (!std::isfinite(value)) return nullptr;
  if (value == 0) {
    std::memcpy(end - 4, "0 E0", 4);
    return end - 4;
  }
  detail::Decimal long_form;
  const detail::Engineering<double> e = detail::engineering_of(value, long_form);
  if (!e.fewest.fits()) return nullptr;
  return detail::fixed_integer_before(std::signbit(e.mantissa), e.fewest.n, e.fewest.scale,
                                      detail::exponent_before(e.exponent, end));
}

}  // namespace exported
}  // namespace v3
}  // namespace valueio
