// The digit engine's answers held against the C library's printf: a Decimal laid out as "%.*f"
// and "%.*e" lay out their digits, and compared as text, where every digit and the sign show.
#ifndef COUNTERSINK_TESTS_DECIMAL_TEXT_H_
#define COUNTERSINK_TESTS_DECIMAL_TEXT_H_

#include <cmath>
#include <cstdio>
#include <string>

#include "digits/digits.h"

namespace testing_digits {

using valueio::detail::Decimal;

// printf's own text for one value, of any length.
inline std::string printed(const char* format, int precision, double value) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  char shortish[128];
  const int length = std::snprintf(shortish, sizeof shortish, format, precision, value);
  if (static_cast<std::size_t>(length) < sizeof shortish) return shortish;
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, precision, value);
#pragma GCC diagnostic pop
  text.pop_back();
  return text;
}

// The digit at 10^place; zeros past the digits given.
inline char digit_at(const Decimal& d, int place) {
  const int index = d.exponent - place;
  return index >= 0 && index < d.count ? d.digits[index] : '0';
}

inline std::string fixed_text(const Decimal& d, int decimals) {
  std::string text = d.negative ? "-" : "";
  for (int place = d.count > 0 && d.exponent > 0 ? d.exponent : 0; place >= 0; --place) {
    text += digit_at(d, place);
  }
  if (decimals > 0) text += '.';
  for (int place = -1; place >= -decimals; --place) text += digit_at(d, place);
  return text;
}

inline std::string scientific_text(const Decimal& d, int significant) {
  const int exponent = d.count > 0 ? d.exponent : 0;
  std::string text = d.negative ? "-" : "";
  text += digit_at(d, exponent);
  if (significant > 1) text += '.';
  for (int i = 1; i < significant; ++i) text += digit_at(d, exponent - i);
  text += exponent < 0 ? "e-" : "e+";
  const int size = exponent < 0 ? -exponent : exponent;
  if (size < 10) text += '0';
  return text + std::to_string(size);
}

// Why `d` breaks the form that digits.h promises, or nullptr.
inline const char* malformed(const Decimal& d, double value) {
  if (d.negative != std::signbit(value)) return "wrong sign";
  if (d.count < 0 || d.count > Decimal::kMostDigits) return "count out of range";
  for (int i = 0; i < d.count; ++i) {
    if (d.digits[i] < '0' || d.digits[i] > '9') return "not a digit";
  }
  if (d.count > 0 && d.digits[0] == '0') return "a leading zero";
  return nullptr;
}

// Where two long texts part, with some of each around it.
inline std::string difference(const std::string& got, const std::string& want) {
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  const std::size_t from = at > 20 ? at - 20 : 0;
  return "at " + std::to_string(at) + ": \"" + got.substr(from, 60) + "\", printf \"" +
         want.substr(from, 60) + '"';
}

// Empty when `got` is `value` to `decimals` places as "%.*f" writes it, `want`; otherwise what
// is wrong.
inline std::string fixed_mismatch(double value, int decimals, const Decimal& got,
                                  const std::string& want) {
  if (const char* why = malformed(got, value)) return why;
  if (got.count > 0 && got.exponent - got.count + 1 < -decimals) return "digits past the places";
  const std::string text = fixed_text(got, decimals);
  return text == want ? "" : difference(text, want);
}

inline std::string fixed_mismatch(double value, int decimals, const Decimal& got) {
  return fixed_mismatch(value, decimals, got, printed("%.*f", decimals, value));
}

// The same for `significant` digits as "%.*e" writes them.
inline std::string scientific_mismatch(double value, int significant, const Decimal& got,
                                       const std::string& want) {
  if (const char* why = malformed(got, value)) return why;
  if (got.count > significant) return "more digits than asked for";
  const std::string text = scientific_text(got, significant);
  return text == want ? "" : difference(text, want);
}

inline std::string scientific_mismatch(double value, int significant, const Decimal& got) {
  return scientific_mismatch(value, significant, got, printed("%.*e", significant - 1, value));
}

}  // namespace testing_digits

#endif  // COUNTERSINK_TESTS_DECIMAL_TEXT_H_
