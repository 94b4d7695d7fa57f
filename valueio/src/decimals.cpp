#include <cmath>
#include <cstdlib>

#include "conversion.h"
#include "kind.h"

namespace valueio {
namespace {

constexpr double kTolerance = 1e-9;
constexpr int kMostDecimals = 9;

// Real is the precision the value is written and read back in: a float's text is read back
// and rounded to a float, and the difference is taken between the two floats.
template <typename Real>
int fewest_decimals(Real value, std::string_view format) {
  const std::size_t at = detail::real_letter_position(format);
  const char letter = at == std::string_view::npos ? 'f' : format[at];
  for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
    const char directive[] = {'%', '.', static_cast<char>('0' + decimals), letter, '\0'};
    const std::string text = detail::c_format(directive, static_cast<double>(value));
    const auto back = static_cast<Real>(std::strtod(text.c_str(), nullptr));
    const Real difference = value - back;
    if (static_cast<double>(std::fabs(difference)) < kTolerance) return decimals;
  }
  return kMostDecimals + 1;
}

}  // namespace

int nplaces(double value, std::string_view format) {
  return fewest_decimals(value, format);
}
int nplaces(float value, std::string_view format) {
  return fewest_decimals(value, format);
}

}  // namespace valueio
