/*
 * Builds a printf directive from the fields of a Spec in the order printf requires: flags, width,
 * precision, length, letter. put_field returns the advanced write position, so the constructor can
 * append one piece after another to text_.
 */
#include "c_format.h"

namespace valueio::detail {
namespace {

char* put_field(char* at, std::int16_t field) {
  char digits[kMaxFieldDigits];
  int n = 0;
  // Runs at least once, so that a field of 0 still yields "0"; digits come out lowest first and
  // are copied back reversed.
  do {
    digits[n++] = static_cast<char>('0' + field % 10);
    field = static_cast<std::int16_t>(field / 10);
  } while (field > 0);
  while (n > 0) *at++ = digits[--n];
  return at;
}

}  // namespace

Directive::Directive(const Spec& spec, std::string_view length, char letter) {
  char* at = text_;
  *at++ = '%';
  for (std::size_t flag = 0; flag < kFlags.size(); ++flag) {
    if (spec.flags & 1U << flag) *at++ = kFlags[flag];
  }
  if (spec.width != kNoField) at = put_field(at, spec.width);
  if (spec.precision != kNoField) {
    *at++ = '.';
    at = put_field(at, spec.precision);
  }
  // No terminator is written after the letter: text_ starts zero-filled.
  for (char c : length) *at++ = c;
  *at = letter;
}

}  // namespace valueio::detail
