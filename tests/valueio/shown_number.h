// The value a shown number stands for, read by the C library from its plain form: the oracle of
// the round trip, that what vpr shows reads back as the value shown.
#ifndef COUNTERSINK_TESTS_SHOWN_NUMBER_H_
#define COUNTERSINK_TESTS_SHOWN_NUMBER_H_

#include <valueio/valueio.h>

#include <cmath>
#include <concepts>
#include <cstdlib>
#include <string>
#include <string_view>

namespace shown_number {

// Whether a value of type T shown with `format` is in a form that reads back: a bare text, or
// one decimal "%" conversion (d, i, u, e, E, f, F, g, G with no flag but "-", "+" and " ", and
// for an integer no precision) with no literal text before it, and no literal text after it that
// would continue the number: for a real, not as a fraction either (a "/", or a blank or "-" and
// a digit), which an integer shown reads back as. NaN is left out: it reads back as a NaN, not
// as itself.
template <typename T>
bool reads_back(const T& value, std::string_view format) {
  using namespace valueio::detail;
  const ParsedFormat parsed = parse(format);
  if (error_of<T>(parsed) != valueio::format_error::none) return false;
  const std::string_view after = parsed.after;
  bool ends =
      after.empty() || std::string_view("0123456789.,xX").find(after[0]) == std::string_view::npos;
  if constexpr (std::floating_point<T>) {
    if (std::isnan(value)) return false;
    const bool fraction =
        after.starts_with('/') || ((after.starts_with(' ') || after.starts_with('-')) &&
                                   after.size() > 1 && after[1] >= '0' && after[1] <= '9');
    ends = ends && !fraction;
    if (parsed.bare) return ends;
  } else {
    (void)value;
  }
  const Letter l = parsed.letter;
  const bool decimal = l == Letter::d || l == Letter::i || l == Letter::u ||
                       (is_real_letter(l) && l != Letter::a && l != Letter::A);
  const bool plain_flags = (parsed.flags & ~(flag_bit('-') | flag_bit('+') | flag_bit(' '))) == 0;
  // An integer's precision pads it with zeros, as the "0" flag does: "-00,001,234" is not a
  // grouped number, and reads as -0.
  const bool zero_padded = is_integer_letter(l) && parsed.precision != kNoField;
  return decimal && plain_flags && !zero_padded && parsed.before.empty() && ends;
}

// The number at the start of a shown text in the form the C library reads: blanks dropped, no
// commas, and " E" of engineering notation as "e".
inline std::string plain(std::string_view text) {
  std::size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return "";
  std::string number;
  auto digit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  if (text[at] == '-' || text[at] == '+') number += text[at++];
  if (text.substr(at).starts_with("inf") || text.substr(at).starts_with("INF")) {
    return number + "inf";
  }
  for (; digit(at) || (at < text.size() && text[at] == ','); ++at) {
    if (text[at] != ',') number += text[at];
  }
  if (at < text.size() && text[at] == '.') number += text[at++];
  while (digit(at)) number += text[at++];
  const std::string_view rest = text.substr(at);
  if (rest.starts_with(" E")) {
    std::size_t e = 2;
    std::string exponent = "e";
    if (e < rest.size() && rest[e] == '-') exponent += rest[e++];
    if (e < rest.size() && rest[e] >= '0' && rest[e] <= '9') {
      while (e < rest.size() && rest[e] >= '0' && rest[e] <= '9') exponent += rest[e++];
      number += exponent;
    }
  } else if (rest.starts_with("e") || rest.starts_with("E")) {  // printf's own exponent
    std::size_t e = 1;
    number += 'e';
    if (e < rest.size() && (rest[e] == '-' || rest[e] == '+')) number += rest[e++];
    while (e < rest.size() && rest[e] >= '0' && rest[e] <= '9') number += rest[e++];
  }
  return number;
}

// The value of a plain number as a T: rounded once for a real, its low bits for an integer.
template <typename T>
T value_of(const std::string& number) {
  if constexpr (std::same_as<T, float>) {
    return std::strtof(number.c_str(), nullptr);
  } else if constexpr (std::same_as<T, double>) {
    return std::strtod(number.c_str(), nullptr);
  } else {
    return static_cast<T>(std::strtoll(number.c_str(), nullptr, 10));
  }
}

}  // namespace shown_number

#endif  // COUNTERSINK_TESTS_SHOWN_NUMBER_H_
