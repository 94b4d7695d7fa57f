#include "display.h"

#include <cmath>
#include <cstdlib>

#include "conversion.h"
#include "decimals.h"
#include "io.h"
#include "kind.h"

namespace valueio {
namespace detail {
namespace {

// A value shown with a format text: the caller's literal text around what the conversion made
// of the value. Only the number is ever grouped or rewritten.
struct Shown {
  std::string prefix;
  std::string number;
  std::string suffix;
  bool engineering = false;  // the number is already rewritten
};

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Inserts "," between groups of three digits, counting left from the last "." or, without
// one, from the last digit.
void group_thousands(std::string& text) {
  std::ptrdiff_t p;
  if (const std::size_t point = text.rfind('.'); point != std::string::npos) {
    p = static_cast<std::ptrdiff_t>(point) - 3;
  } else if (const std::size_t last = text.find_last_of("0123456789"); last != std::string::npos) {
    p = static_cast<std::ptrdiff_t>(last) - 2;
  } else {
    return;
  }
  for (; p >= 1; p -= 3) {
    const auto at = static_cast<std::size_t>(p);
    if (is_digit(text[at - 1])) text.insert(at, 1, ',');
  }
}

// a * 10^power with no infinite intermediate: 10^power itself overflows beyond 10^308, as it
// must for the mantissa of a subnormal.
double times_power_of_ten(double a, int power) {
  if (power > 300) return (a * 1e300) * std::pow(10.0, power - 300);
  return a * std::pow(10.0, power);
}

// Engineering notation of a finite value: a mantissa in [1, 1000) with its own fewest decimals,
// " E", and an exponent that is a multiple of 3. Below 1000 the mantissa has no thousands to
// group, and the exponent is never grouped. Every intermediate mantissa is kept as a Real,
// so a float is worked in single precision.
template <typename Real>
std::string engineering(Real value) {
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

std::optional<std::string> integer_text(std::int64_t value, const Conversion& conversion) {
  const char letter = conversion.letter;
  const bool is_signed = letter == 'd' || letter == 'i';
  if (!is_signed && std::string_view("ouxX").find(letter) == std::string_view::npos) {
    return std::nullopt;
  }
  const char* directive = conversion.directive.c_str();
  const auto bits = static_cast<std::uint64_t>(value);
  const std::string_view length = conversion.length;
  if (length.empty() || length == "h" || length == "hh") {
    return is_signed ? c_format(directive, static_cast<int>(value))
                     : c_format(directive, static_cast<unsigned>(bits));
  }
  if (length == "l") {
    return is_signed ? c_format(directive, static_cast<long>(value))
                     : c_format(directive, static_cast<unsigned long>(bits));
  }
  if (length == "ll") {
    return is_signed ? c_format(directive, static_cast<long long>(value))
                     : c_format(directive, static_cast<unsigned long long>(bits));
  }
  return std::nullopt;
}

std::optional<std::string> real_text(double value, const Conversion& conversion) {
  if (std::string_view("eEfFgGaA").find(conversion.letter) == std::string_view::npos) {
    return std::nullopt;
  }
  const char* directive = conversion.directive.c_str();
  if (conversion.length.empty() || conversion.length == "l") return c_format(directive, value);
  if (conversion.length == "L") return c_format(directive, static_cast<long double>(value));
  return std::nullopt;
}

template <Value T>
std::optional<std::string> conversion_text(const T& value, const Conversion& conversion) {
  const bool plain = conversion.length.empty();
  if constexpr (std::same_as<T, std::string>) {
    if (conversion.letter != 's' || !plain) return std::nullopt;
    return c_format(conversion.directive.c_str(), value.c_str());
  } else if constexpr (std::same_as<T, char>) {
    if (conversion.letter == 'c' && plain) {
      return c_format(conversion.directive.c_str(), static_cast<int>(value));
    }
    return integer_text(static_cast<signed char>(value), conversion);
  } else if constexpr (std::floating_point<T>) {
    return real_text(static_cast<double>(value), conversion);
  } else {
    return integer_text(value, conversion);
  }
}

// A bare real conversion: the fewest reproducing decimals with the text's conversion letter,
// and the text after the letter as trailing text. What stands before the letter is not used.
template <typename Real>
Shown bare_real(Real value, std::string_view format) {
  const std::size_t at = real_letter_position(format);
  const char letter = format[at];
  Shown shown{{}, {}, std::string(format.substr(at + 1))};
  if (std::isfinite(value) && (letter == 'e' || letter == 'E')) {
    // Its text would carry an exponent whatever the decimals: only the rewrite is shown.
    shown.number = engineering(value);
    shown.engineering = true;
  } else {
    shown.number = fewest_decimals(value, letter).text;
  }
  return shown;
}

bool holds_exponent(const Shown& shown) {
  for (const std::string* part : {&shown.prefix, &shown.number, &shown.suffix}) {
    if (part->find_first_of("eE") != std::string::npos) return true;
  }
  return false;
}

// The value as the format text shows it, before any rewriting and grouping.
template <Value T>
std::optional<Shown> convert(const T& value, std::string_view format) {
  const bool bare = format.find('%') == std::string_view::npos;
  if constexpr (std::floating_point<T>) {
    if (bare) return bare_real(value, format);
  }
  std::string text = bare ? "%" : "";
  text += format;
  const auto conversion = parse_conversion(text);
  if (!conversion) return std::nullopt;
  auto number = conversion_text(value, *conversion);
  if (!number) return std::nullopt;
  return Shown{conversion->prefix, std::move(*number), conversion->suffix};
}

}  // namespace

template <Value T>
std::optional<std::string> shown_text(const T& value, std::string_view format, int kind) {
  std::optional<Shown> shown = convert(value, format);
  if (!shown) return std::nullopt;
  if constexpr (std::floating_point<T>) {
    if (!shown->engineering && std::isfinite(value) && holds_exponent(*shown)) {
      shown->number = engineering(value);
      shown->engineering = true;
    }
  }
  if (groups_thousands(kind) && !shown->engineering) group_thousands(shown->number);

  std::string text = shown->prefix + shown->number + shown->suffix;
  if (format.find('\n') != std::string_view::npos && text.find('\n') == std::string::npos) {
    text += '\n';
  }
  return text;
}

template <Value T>
void show(std::string_view label, const T& value, std::string_view format, Output& out) {
  const int kind = classify(format, out);
  std::optional<std::string> text;
  if (fits<T>(kind)) text = shown_text(value, format, kind);
  if (!text) {
    out.write("vpr ERROR\n");
    return;
  }
  if (!label.empty()) {
    out.write(label);
    out.write(" = ");
  }
  out.write(*text);
}

}  // namespace detail

template <Value T>
void vpr(std::string_view label, const T& value, std::string_view format, std::FILE* out) {
  detail::FileOutput output(out);
  detail::show(label, value, format, output);
}

#define VALUEIO_DEFINE_DISPLAY(T)                                                            \
  template std::optional<std::string> detail::shown_text(const T&, std::string_view, int);   \
  template void detail::show(std::string_view, const T&, std::string_view, detail::Output&); \
  template void vpr(std::string_view, const T&, std::string_view, std::FILE*);
VALUEIO_DEFINE_DISPLAY(char)
VALUEIO_DEFINE_DISPLAY(std::string)
VALUEIO_DEFINE_DISPLAY(std::int16_t)
VALUEIO_DEFINE_DISPLAY(std::uint16_t)
VALUEIO_DEFINE_DISPLAY(std::int32_t)
VALUEIO_DEFINE_DISPLAY(std::uint32_t)
VALUEIO_DEFINE_DISPLAY(float)
VALUEIO_DEFINE_DISPLAY(double)

}  // namespace valueio
