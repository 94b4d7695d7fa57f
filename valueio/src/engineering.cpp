#include "engineering.h"

#include <cmath>
#include <cstdlib>

#include "decimals.h"

namespace valueio::detail {
namespace {

// a * 10^power with no infinite intermediate: 10^power itself overflows beyond 10^308, as it
// must for the mantissa of a subnormal.
double times_power_of_ten(double a, int power) {
  if (power > 300) return (a * 1e300) * std::pow(10.0, power - 300);
  return a * std::pow(10.0, power);
}

// Every intermediate mantissa is kept as a Real, so a float is worked in single precision.
// Below 1000 the mantissa has no thousands to group, and the exponent is never grouped.
template <typename Real>
std::string rewritten(Real value) {
  if (value == 0) return "0 E0";
  const double magnitude = std::fabs(static_cast<double>(value));
  int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  auto mantissa = static_cast<Real>(times_power_of_ten(magnitude, -exponent));
  while (exponent % 3 != 0 || mantissa < 1) {
    mantissa = static_cast<Real>(10 * mantissa);
    --exponent;
  }
  if (value < 0) mantissa = -mantissa;
  std::string digits = fewest_decimals(mantissa, 'f').text;
  if (std::fabs(std::strtod(digits.c_str(), nullptr)) >= 1000) {
    // Rounded up to 1000 in the decimals shown: that is 1 of the next exponent.
    mantissa = static_cast<Real>(mantissa / 1000);
    exponent += 3;
    digits = fewest_decimals(mantissa, 'f').text;
  }
  return digits + " E" + std::to_string(exponent);
}

}  // namespace

std::string engineering(double value) {
  return rewritten(value);
}

std::string engineering(float value) {
  return rewritten(value);
}

}  // namespace valueio::detail
