/*
 * Takes an integer variable's low bits apart into a sign and a magnitude and writes them by one of
 * two paths. write_integer gets the pair from integer_value; a plain decimal of a grouped kind
 * goes straight to write_grouped_integer. Anything else, plain text of an ungrouped kind included,
 * goes to write_laid_out, which fills a Number from the digits and leaves sign, field and grouping
 * to write_number.
 */
#include <algorithm>
#include <charconv>

#include "compiler.h"
#include "layout/convert.h"
#include "layout/layout.h"

namespace valueio {
inline namespace v3 {
namespace detail {

IntegerValue integer_value(std::uint64_t bits, int bits_width, const ParsedFormat& parsed) {
  if (parsed.length == Length::hh) bits_width = 8;
  if (parsed.length == Length::h) bits_width = std::min(bits_width, 16);
  // A shift by 64 is undefined, so the full width gets its mask apart.
  bits &= bits_width >= 64 ? ~0ULL : (1ULL << bits_width) - 1;
  // The variables are 32 bits at most: their value fits an int64_t either way.
  if (const std::uint64_t sign = 1ULL << (bits_width - 1);
      is_signed_letter(parsed.letter) && bits & sign) {
    // Two's complement undone: 0xFFFE at 16 bits is 65536 - 65534 = 2, shown as -2. The least
    // value needs no special case, as its magnitude fits the unsigned type.
    return {true, (sign << 1) - bits};
  }
  return {false, bits};
}

namespace {

// Every other integer conversion: flags, a field, a precision, another base.
VALUEIO_NOINLINE void write_laid_out(bool negative, std::uint64_t magnitude,
                                     const ParsedFormat& parsed, bool grouped,
                                     exported::destination& out) {
  const Letter letter = parsed.letter;
  char digits[22];  // 2^64 - 1 in octal
  const int base = letter == Letter::o ? 8 : letter == Letter::x || letter == Letter::X ? 16 : 10;
  // As in C, a zero with precision 0 has no digits at all.
  char* end = parsed.precision == 0 && magnitude == 0
                  ? digits
                  : std::to_chars(digits, digits + sizeof digits, magnitude, base).ptr;
  if (letter == Letter::X) to_upper(digits, end);
  const auto count = static_cast<std::size_t>(end - digits);

  Number number;
  number.digits = std::string_view(digits, count);
  if (is_signed_letter(letter)) number.sign = sign_of(negative, parsed);
  const bool alternate = parsed.has('#');
  if (alternate && magnitude != 0 && base == 16) number.prefix = letter == Letter::x ? "0x" : "0X";
  const auto precision =
      static_cast<std::size_t>(parsed.precision == kNoField ? 0 : parsed.precision);
  number.zeros = precision > count ? precision - count : 0;
  // "#" makes octal begin with "0", unless precision zeros already do: 8 gives "010", and a zero
  // with precision 0 gives "0".
  if (alternate && base == 8 && number.zeros == 0 && (count == 0 || digits[0] != '0')) {
    number.zeros = 1;
  }
  // A given precision turns off filling the field with zeros.
  number.zero_fill = parsed.precision == kNoField;
  write_number(number, parsed, grouped, out);
}

}  // namespace

void write_integer(std::uint64_t bits, int bits_width, const ParsedFormat& parsed,
                   exported::destination& out) {
  const Letter letter = parsed.letter;
  const auto [negative, magnitude] = integer_value(bits, bits_width, parsed);
  const bool grouped = groups_thousands(parsed);
  const bool plain = parsed.flags == 0 && parsed.width == kNoField &&
                     parsed.precision == kNoField &&
                     (is_signed_letter(letter) || letter == Letter::u);
  if (plain && grouped)
    return write_grouped_integer(negative, magnitude, out);  // "ld" and its like

  write_laid_out(negative, magnitude, parsed, grouped, out);
}

}  // namespace detail
}  // namespace v3
}  // namespace valueio
