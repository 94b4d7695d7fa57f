#include "decimals.h"

#include <valueio/valueio.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "powers_of_ten.h"

namespace valueio {
namespace detail {
namespace {

constexpr double kTolerance = 1e-9;
constexpr int kMostDecimals = 9;

// The value as "%.<decimals><letter>" writes it, into out.text.
void write(double value, int decimals, char letter, Decimals& out) {
  const char lower = static_cast<char>(letter | 0x20);
  const auto format = lower == 'f'   ? std::chars_format::fixed
                      : lower == 'e' ? std::chars_format::scientific
                                     : std::chars_format::general;
  char* end = std::to_chars(out.text, out.text + sizeof out.text, value, format, decimals).ptr;
  if (letter != lower)
    std::transform(out.text, end, out.text, [](char c) { return c >= 'a' ? c - 32 : c; });
  out.size = static_cast<std::size_t>(end - out.text);
}

// The number a written text reads back as, as strtod reads it: beyond the range of doubles,
// an infinity or zero.
double read_back(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) {
    const bool huge =
        text.find("e+") != std::string_view::npos || text.find("E+") != std::string_view::npos;
    value = huge ? HUGE_VAL : 0.0;
    return text.starts_with('-') ? -value : value;
  }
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
  const int exponent = fixed ? 0 : decimal_exponent(magnitude) - 1;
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
void search(Real value, char letter, int first, Decimals& out) {
  for (int decimals = first; decimals <= kMostDecimals; ++decimals) {
    write(static_cast<double>(value), decimals, letter, out);
    const auto back = static_cast<Real>(read_back(out.view()));
    const Real difference = value - back;
    if (static_cast<double>(std::fabs(difference)) < kTolerance) {
      out.count = decimals;
      return;
    }
  }
  out.count = kMostDecimals + 1;
  write(static_cast<double>(value), kMostDecimals + 1, letter, out);
}

}  // namespace

void fewest_decimals(double value, char letter, Decimals& out) {
  search(value, letter, first_possible(value, letter), out);
}

void fewest_decimals(float value, char letter, Decimals& out) {
  search(value, letter, 0, out);
}

}  // namespace detail

namespace {

char conversion_letter(std::string_view format) {
  const detail::Letter letter = detail::parse(format).real_letter;
  return letter == detail::Letter::none ? 'f' : detail::char_of(letter);
}

}  // namespace

int nplaces(double value, std::string_view format) {
  detail::Decimals decimals;
  detail::fewest_decimals(value, conversion_letter(format), decimals);
  return decimals.count;
}

int nplaces(float value, std::string_view format) {
  detail::Decimals decimals;
  detail::fewest_decimals(value, conversion_letter(format), decimals);
  return decimals.count;
}

}  // namespace valueio
