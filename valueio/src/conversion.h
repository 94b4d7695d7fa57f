// The one printf conversion of a format text, and formatting a single argument with it.
//
// No caller text is ever handed to the C formatter as a whole: a format text is taken apart
// into its literal text and exactly one checked conversion, and only that conversion reaches
// snprintf, with an argument of the type it asks for.
#ifndef VALUEIO_SRC_CONVERSION_H_
#define VALUEIO_SRC_CONVERSION_H_

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace valueio::detail {

struct Conversion {
  std::string prefix;       // literal text before the conversion, "%%" read as "%"
  std::string directive;    // "%", flags, width, precision, length and letter, as written
  std::string_view length;  // "", "hh", "h", "l", "ll" or "L"
  char letter = 0;
  std::string suffix;  // literal text after the conversion, "%%" read as "%"
};

// The single conversion of `text`. None when the text holds no conversion or more than one, or
// one that is never passed on: "%n", "%p", "*" or "$" fields, letters or lengths outside those
// above, a width or precision of more than four digits, or a "%" at the end.
std::optional<Conversion> parse_conversion(std::string_view text);

// snprintf of one checked conversion and its arguments, into a text of whatever length it needs.
template <typename... Args>
std::string c_format(const char* directive, Args... args) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  char small[64];
  const int n = std::snprintf(small, sizeof small, directive, args...);
  if (n < 0) return {};  // cannot happen for the conversions parse_conversion lets through
  const auto size = static_cast<std::size_t>(n);
  if (size < sizeof small) return std::string(small, size);
  std::string text(size, '\0');
  std::snprintf(text.data(), size + 1, directive, args...);
#pragma GCC diagnostic pop
  return text;
}

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_CONVERSION_H_
