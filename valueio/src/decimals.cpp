#include "decimals.h"

#include <valueio/valueio.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "fixed.h"
#include "powers_of_ten.h"

namespace valueio {
namespace detail {
namespace {

constexpr double kTolerance = 1e-9;
constexpr int kMostDecimals = 9;
// 10^k for the decimals counts tried, exact.
constexpr double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};

// The value as "%.<decimals><letter>" writes it, into out.text.
void write(double value, int decimals, char letter, Decimals& out) {
  const char lower = static_cast<char>(letter | 0x20);
  const auto format = lower == 'f'   ? std::chars_format::fixed
                      : lower == 'e' ? std::chars_format::scientific
                                     : std::chars_format::general;
  char* limit = out.text + sizeof out.text;
  char* end = format == std::chars_format::fixed && std::isfinite(value)
                  ? write_fixed(out.text, limit, value, decimals)
                  : std::to_chars(out.text, limit, value, format, decimals).ptr;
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
    const double scale = last_digit >= 0 && last_digit <= kMostDecimals + 1
                             ? kScales[last_digit]
                             : power_of_ten(last_digit);
    const double steps = magnitude * scale;
    const double distance = std::fabs(steps - std::nearbyint(steps)) / scale;
    if (distance <= kTolerance + kMargin) return decimals;
  }
  return kMostDecimals + 1;
}

// Whether the text reads back within the tolerance of the value, in the value's precision.
template <typename Real>
bool reproduces(Real value, std::string_view text) {
  const auto back = static_cast<Real>(read_back(text));
  const Real difference = value - back;
  return static_cast<double>(std::fabs(difference)) < kTolerance;
}

// The same for a float: its shortest fixed text, which is the float written with that many
// decimals, when it has at most kMostDecimals of them and still reads back as the float (it is
// read as a double first and then rounded, which may land elsewhere).
int exact_decimals(float value, char (&text)[48], std::size_t& size) {
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (error != std::errc() || !reproduces(value, std::string_view(text, end))) return -1;
  size = static_cast<std::size_t>(end - text);
  const char* point = std::find(text, end, '.');
  const int decimals = point == end ? 0 : static_cast<int>(end - point - 1);
  return decimals <= kMostDecimals ? decimals : -1;
}

// The fewest decimals, up to kMostDecimals, with which a double is exactly n / 10^k for an
// integer n below 2^53, and that text: it reads back as the double itself (both n and 10^k are
// exact, so the division rounds as reading the text does), and it is the double written with k
// decimals (no other number of k decimals lies as near). Cheaper than the shortest digits.
int exact_decimals(double value, char (&text)[48], std::size_t& size) {
  constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
  for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
    const double scale = kScales[decimals];
    const double n = std::nearbyint(value * scale);
    if (!(std::fabs(n) < kExactIntegers)) return -1;  // and not NaN
    if (n / scale != value) continue;
    const char* at =
        write_scaled(text, std::signbit(value), static_cast<std::uint64_t>(std::fabs(n)), decimals);
    size = static_cast<std::size_t>(at - text);
    return decimals;
  }
  return -1;
}

// Writes the value with first, first + 1, ... decimals and reads each text back, in the
// value's own precision, until it comes back within the tolerance. For "f" a text that reads
// back as the value itself ends the search where it is reached.
template <typename Real>
void search(Real value, char letter, int first, Decimals& out) {
  char shortest[48];
  std::size_t shortest_size = 0;
  int known = -1;
  if ((letter == 'f' || letter == 'F') &&
      static_cast<double>(std::fabs(value)) < 1e15) {  // and not NaN
    known = exact_decimals(value, shortest, shortest_size);
  }
  for (int decimals = first; decimals <= kMostDecimals; ++decimals) {
    if (decimals == known) {
      std::copy_n(shortest, shortest_size, out.text);
      out.size = shortest_size;
      out.count = decimals;
      return;
    }
    write(static_cast<double>(value), decimals, letter, out);
    if (reproduces(value, out.view())) {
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
