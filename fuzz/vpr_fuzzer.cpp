// vpr and nplaces on every bit pattern of every type, with any format text.
#include <valueio/valueio.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "check.h"
#include "fuzz_input.h"

namespace {

using fuzz::require;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The digit groups of a shown number: a "," only ever stands between two digits.
void check_grouping(std::string_view number) {
  for (std::size_t i = 0; i < number.size(); ++i) {
    if (number[i] != ',') continue;
    const bool between_digits =
        i > 0 && i + 1 < number.size() && is_digit(number[i - 1]) && is_digit(number[i + 1]);
    require(between_digits, "a \",\" stands only between digits");
  }
}

// A bare real text shows the value rounded to the decimals it shows, in engineering notation
// when it carries an exponent: a mantissa in [1, 1000) and an exponent that is a multiple of 3.
template <typename Real>
void check_bare_real(Real value, std::string_view format, std::string_view text) {
  const std::size_t letter = format.find_first_of("eEfFgG");
  const std::string_view trailing = format.substr(letter + 1);
  if (format.find('\n') != std::string_view::npos &&
      trailing.find('\n') == std::string_view::npos) {
    require(text.ends_with('\n'), "a line feed in the format text ends the shown text");
    text.remove_suffix(1);
  }
  require(text.ends_with(trailing), "the trailing text follows the number");
  text.remove_suffix(trailing.size());

  std::string_view mantissa = text;
  long exponent = 0;
  const std::size_t e = text.find(" E");
  if (e != std::string_view::npos) {
    mantissa = text.substr(0, e);
    const std::string exponent_text(text.substr(e + 2));
    char* end = nullptr;
    exponent = std::strtol(exponent_text.c_str(), &end, 10);
    require(!exponent_text.empty() && *end == '\0', "the exponent is a plain integer");
    require(exponent % 3 == 0, "the exponent is a multiple of 3");
  }
  check_grouping(mantissa);
  std::string plain;
  for (char c : mantissa) {
    if (c != ',') plain += c;
  }
  char* end = nullptr;
  const long double shown = std::strtold(plain.c_str(), &end);
  require(!plain.empty() && *end == '\0', "the number reads back whole");
  if (e != std::string_view::npos) {
    if (value == 0) {
      require(plain == "0" && exponent == 0, "zero shows as 0 E0");
      return;
    }
    require(std::fabs(shown) >= 1 && std::fabs(shown) < 1000, "the mantissa lies in [1, 1000)");
  }
  const std::size_t point = plain.find('.');
  const long decimals =
      point == std::string::npos ? 0 : static_cast<long>(plain.size() - point - 1);
  const long double scaled = static_cast<long double>(value) / std::pow(10.0L, exponent);
  // The mantissa of a float is worked in single precision.
  const long double relative = std::is_same_v<Real, float> ? 1e-6L : 1e-12L;
  const long double bound =
      0.5L * std::pow(10.0L, -decimals) + 1e-9L + std::fabs(scaled) * relative;
  require(std::fabs(shown - scaled) <= bound, "the number is the value rounded as shown");
}

template <valueio::Value T>
void check(const T& value, const std::string& format) {
  std::ostringstream out;
  valueio::vpr("L", value, format, out);
  const std::string text = out.str();
  // A string may itself read "vpr ERROR": only a misuse comes without its label.
  if (!text.starts_with("L = ")) {
    require(text == "vpr ERROR\n" || text == "cf ERROR\nvpr ERROR\n",
            "a shown value comes after its label; a misuse writes its error lines alone");
    return;
  }
  if constexpr (std::is_floating_point_v<T>) {
    const int decimals = valueio::nplaces(value, format);
    require(decimals >= 0 && decimals <= 10, "nplaces answers 0 to 10");
    if (format.find('%') == std::string::npos && std::isfinite(value)) {
      check_bare_real(value, format, std::string_view(text).substr(4));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::size_t type = input.byte() % valueio::detail::ValueTypes::size;
  const std::string format = input.pick(fuzz::kFormats);
  valueio::detail::with_value_type(type, [&]<typename T>() {
    if constexpr (std::is_same_v<T, std::string>) {
      check(input.rest(), format);
    } else {
      check(input.raw<T>(), format);
    }
  });
  return 0;
}
