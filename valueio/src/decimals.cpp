#include "decimals.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "c_format.h"

namespace valueio {
namespace detail {
namespace {

constexpr double kTolerance = 1e-9;
constexpr int kMostDecimals = 9;

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double power_of_ten(int exponent) {
  if (exponent >= 0 && exponent <= 22) return kPowersOfTen[exponent];
  if (exponent < 0 && exponent >= -22) return 1 / kPowersOfTen[-exponent];
  return std::pow(10.0, exponent);
}

// The value as "%.<decimals><letter>" writes it. For "f" and "e", std::to_chars writes the same
// text in a fraction of the time (the tests compare the two over millions of values).
std::string written(double value, int decimals, char letter) {
  if (std::isfinite(value) && (letter == 'f' || letter == 'e')) {
    char text[400];  // the largest double with ten decimals takes 320
    const auto format = letter == 'f' ? std::chars_format::fixed : std::chars_format::scientific;
    const auto end = std::to_chars(text, text + sizeof text, value, format, decimals).ptr;
    return std::string(text, end);
  }
  Spec spec;
  spec.precision = static_cast<std::int16_t>(decimals);
  return c_format(Directive(spec, "", letter), value);
}

// The number a written text reads back as, as strtod reads it. std::from_chars is as exact and
// faster; it declines what rounds beyond the range of doubles, which strtod takes.
double read_back(const std::string& text) {
  double value;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return std::strtod(text.c_str(), nullptr);
  return value;
}

// The first decimals count worth writing out: every smaller one leaves the value provably
// farther than the tolerance from any number that count can write. The distance to the grid of
// numbers with that many decimals is worked out in binary; below 1e5 its error (some 1e-11) and
// the error of reading the text back (an ulp, some 2e-11) stay well inside the margin, so no
// count that could pass is skipped. Elsewhere nothing is skipped.
int first_possible(double value, char letter) {
  if (!std::isfinite(value)) return kMostDecimals + 1;  // "inf" and "nan" never come back within
  const double magnitude = std::fabs(value);
  if (magnitude == 0 || magnitude >= 1e5 || magnitude < 1e-290) return 0;
  constexpr double kMargin = 1e-10;
  const bool fixed = letter == 'f' || letter == 'F';
  const bool significant = letter == 'g' || letter == 'G';
  // One below the value's decimal exponent: the grid can only come out finer than printf's.
  const int exponent = fixed ? 0 : static_cast<int>(std::floor(std::log10(magnitude))) - 1;
  for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
    const int last_digit =
        fixed ? decimals : (significant ? std::max(decimals, 1) - 1 : decimals) - exponent;
    const double scale = power_of_ten(last_digit);
    const double steps = magnitude * scale;
    const double distance = std::fabs(steps - std::nearbyint(steps)) / scale;
    if (distance <= kTolerance + kMargin) return decimals;
  }
  return kMostDecimals + 1;
}

// Writes the value with 0, 1, ... decimals and reads each text back, in the value's own
// precision, until it comes back within the tolerance.
template <typename Real>
Decimals search(Real value, char letter, int first) {
  for (int decimals = first; decimals <= kMostDecimals; ++decimals) {
    std::string text = written(static_cast<double>(value), decimals, letter);
    const auto back = static_cast<Real>(read_back(text));
    const Real difference = value - back;
    if (static_cast<double>(std::fabs(difference)) < kTolerance) return {decimals, std::move(text)};
  }
  return {kMostDecimals + 1, written(static_cast<double>(value), kMostDecimals + 1, letter)};
}

}  // namespace

Decimals fewest_decimals(double value, char letter) {
  return search(value, letter, first_possible(value, letter));
}

Decimals fewest_decimals(float value, char letter) {
  return search(value, letter, 0);
}

}  // namespace detail

namespace {

char conversion_letter(std::string_view format) {
  const detail::Letter letter = detail::parse(format).real_letter;
  return letter == detail::Letter::none ? 'f' : detail::char_of(letter);
}

}  // namespace

int nplaces(double value, std::string_view format) {
  return detail::fewest_decimals(value, conversion_letter(format)).count;
}

int nplaces(float value, std::string_view format) {
  return detail::fewest_decimals(value, conversion_letter(format)).count;
}

}  // namespace valueio
