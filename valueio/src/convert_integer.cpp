#include <algorithm>

#include "c_format.h"
#include "convert.h"

namespace valueio::detail {

std::string integer_text(std::uint64_t bits, int width, const Spec& spec) {
  if (spec.length == Length::hh) width = 8;
  if (spec.length == Length::h) width = std::min(width, 16);
  const std::uint64_t mask = width >= 64 ? ~0ULL : (1ULL << width) - 1;
  bits &= mask;
  const char letter = char_of(spec.letter);
  const Directive directive(spec, "ll", letter);
  if (is_signed_letter(spec.letter)) {
    const std::uint64_t sign = 1ULL << (width - 1);
    const auto value = static_cast<long long>(bits ^ sign) - static_cast<long long>(sign);
    return c_format(directive, value);
  }
  return c_format(directive, static_cast<unsigned long long>(bits));
}

// A character is a signed 8-bit code, widened to the 16-bit integer for integer conversions.
std::string character_text(char value, const Spec& spec) {
  const auto code = static_cast<signed char>(value);
  if (spec.letter == Letter::c) return c_format(Directive(spec, "", 'c'), static_cast<int>(code));
  return integer_text(static_cast<std::uint64_t>(static_cast<std::int16_t>(code)), 16, spec);
}

std::string string_text(const std::string& value, const Spec& spec) {
  return c_format(Directive(spec, "", 's'), value.c_str());
}

}  // namespace valueio::detail
