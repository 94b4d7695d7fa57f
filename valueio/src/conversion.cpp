/*
 * Splits a format text into literal text and a single checked printf conversion. parse_conversion
 * moves one index through the text, and its helpers advance that same index past digits and
 * length. Any refusal ends the parse with nullopt, so a caller never gets half a Conversion.
 */
#include "conversion.h"

namespace valueio::detail {
namespace {

constexpr std::size_t kMaxFieldDigits = 4;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Skips up to the digits of a width or precision; false when there are too many to pass on.
bool skip_digits(std::string_view text, std::size_t& i) {
  const std::size_t start = i;
  while (i < text.size() && is_digit(text[i])) ++i;
  return i - start <= kMaxFieldDigits;
}

std::string_view take_length(std::string_view text, std::size_t& i) {
  // Two-letter lengths are tried first: otherwise "hh" would match as "h" and its second h would
  // be taken for the conversion letter. The view returned is of a string literal, so it outlives
  // the caller's text.
  for (std::string_view length : {"hh", "ll", "h", "l", "L"}) {
    if (text.substr(i).starts_with(length)) {
      i += length.size();
      return length;
    }
  }
  return {};
}

}  // namespace

std::optional<Conversion> parse_conversion(std::string_view text) {
  Conversion conversion;
  bool found = false;
  // Where literal characters go: the prefix until the conversion is found, the suffix afterwards.
  std::string* literal = &conversion.prefix;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '%') {
      literal->push_back(text[i++]);
      continue;
    }
    if (text.substr(i).starts_with("%%")) {
      literal->push_back('%');
      i += 2;
      continue;
    }
    if (found) return std::nullopt;
    const std::size_t start = i++;
    while (i < text.size() && std::string_view("-+ #0'").find(text[i]) != std::string_view::npos) {
      ++i;
    }
    if (!skip_digits(text, i)) return std::nullopt;
    // The point is stepped over before its digits are counted; a point with no digits passes,
    // which printf reads as precision 0.
    if (i < text.size() && text[i] == '.' && !skip_digits(text, ++i)) return std::nullopt;
    conversion.length = take_length(text, i);
    if (i == text.size() ||
        std::string_view("diouxXcseEfFgGaA").find(text[i]) == std::string_view::npos) {
      return std::nullopt;
    }
    conversion.letter = text[i++];
    conversion.directive = text.substr(start, i - start);
    found = true;
    literal = &conversion.suffix;
  }
  if (!found) return std::nullopt;
  return conversion;
}

}  // namespace valueio::detail
