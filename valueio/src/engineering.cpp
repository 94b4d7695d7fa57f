#include "engineering.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "decimals.h"
#include "powers_of_ten.h"

namespace valueio::detail {
namespace {

// Whether a written mantissa rounded up to 1000 or more: four digits before any point.
bool reaches_a_thousand(std::string_view digits) {
  if (digits.starts_with('-')) digits.remove_prefix(1);
  return digits.find('.') >= 4 && digits.size() >= 4;
}

// Every intermediate mantissa is kept as a Real, so a float is worked in single precision.
// Below 1000 the mantissa has no thousands to group, and the exponent is never grouped.
template <typename Real>
void rewrite(Real value, Engineering& out) {
  if (value == 0) {
    std::memcpy(out.text, "0 E0", 4);
    out.size = 4;
    return;
  }
  const double magnitude = std::fabs(static_cast<double>(value));
  int exponent = decimal_exponent(magnitude);
  auto mantissa = static_cast<Real>(times_power_of_ten(magnitude, -exponent));
  while (exponent % 3 != 0 || mantissa < 1) {
    mantissa = static_cast<Real>(10 * mantissa);
    --exponent;
  }
  if (value < 0) mantissa = -mantissa;
  Decimals digits;
  fewest_decimals(mantissa, 'f', digits);
  if (reaches_a_thousand(digits.view())) {  // that is 1 of the next exponent
    mantissa = static_cast<Real>(mantissa / 1000);
    exponent += 3;
    fewest_decimals(mantissa, 'f', digits);
  }
  char* at = out.text;
  at = std::copy_n(digits.text, digits.size, at);
  *at++ = ' ';
  *at++ = 'E';
  at = std::to_chars(at, out.text + sizeof out.text, exponent).ptr;
  out.size = static_cast<std::size_t>(at - out.text);
}

}  // namespace

void engineering(double value, Engineering& out) {
  rewrite(value, out);
}

void engineering(float value, Engineering& out) {
  rewrite(value, out);
}

}  // namespace valueio::detail
