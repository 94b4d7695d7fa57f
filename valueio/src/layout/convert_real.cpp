/*
 * Lays out float and double values as fixed, general, hexadecimal or engineering text. The entry
 * points meet in write_real_of, which sends inf and nan to write_special and lets real_way choose
 * between engineering notation, the fewest decimals and write_finite, which goes by the conversion
 * letter. Rounding gives either a scaled 64-bit integer, when fits() holds, or digits in the
 * caller's Decimal, so most paths come in two forms. write_fewest_fixed, write_fewest_engineering
 * and write_plain_fixed are shorter ways in for common texts, and write_ungrouped_fixed fills a
 * caller's buffer without a destination.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "base/binary.h"
#include "base/digit_text.h"
#include "base/powers_of_ten.h"
#include "base/rounding.h"
#include "compiler.h"
#include "digits/digits.h"
#include "io.h"
#include "layout/convert.h"
#include "layout/engineering.h"
#include "layout/grouped.h"
#include "layout/layout.h"

namespace valueio {
inline namespace v3 {
namespace detail {
namespace {

constexpr ParsedFormat kPlain{};  // no flags, no width: how an engineering mantissa is laid out

bool is_upper(Letter letter) {
  return letter == Letter::E || letter == Letter::F || letter == Letter::G || letter == Letter::A;
}

int precision_or(const ParsedFormat& parsed, int otherwise) {
  return parsed.precision == kNoField ? otherwise : parsed.precision;
}

// Digits laid out in fixed notation with `decimals` places after the point.
void write_fixed(const Decimal& d, int decimals, const ParsedFormat& parsed, bool grouped,
                 exported::destination& out) {
  // The Decimal's exponent is the power of ten of its first digit. "12345" with exponent 2 is
  // 123.45; "123" with exponent -3 and 6 decimals becomes "0", two zeros, "123" and one trailing
  // zero: "0.001230".
  Number n;
  n.sign = sign_of(d.negative, parsed);
  const auto places = static_cast<std::size_t>(decimals);
  const auto count = static_cast<std::size_t>(d.count);
  std::size_t start = 0;  // the first digit after the point
  if (d.count == 0 || d.exponent < 0) {
    n.digits = "0";
    if (d.count != 0)
      n.fraction_zeros = std::min(static_cast<std::size_t>(-d.exponent - 1), places);
  } else {
    // An integer part longer than the digits is filled with zeros: "12" with exponent 3 has 4
    // integer places, so 2 trailing zeros make 1200.
    const auto integer = static_cast<std::size_t>(d.exponent) + 1;
    n.digits = std::string_view(d.digits, std::min(count, integer));
    n.trailing = integer - n.digits.size();
    start = integer;
  }
  // The leading zeros were capped at `places`, so this unsigned difference can't wrap.
  const std::size_t room = places - n.fraction_zeros;
  if (d.count != 0 && start < count) {
    n.fraction = std::string_view(d.digits + start, std::min(count - start, room));
  }
  n.fraction_trailing = room - n.fraction.size();
  n.point = places > 0 || parsed.has('#');
  write_number(n, parsed, grouped, out);
}

// n * 10^-decimals laid out in fixed notation, in its field: the digits of one integer, split at
// the point, with no Decimal between.
void write_fixed(bool negative, std::uint64_t n, int decimals, const ParsedFormat& parsed,
                 bool grouped, exported::destination& out) {
  Number number;
  number.sign = sign_of(negative, parsed);
  const auto places = static_cast<std::size_t>(decimals);
  char text[20];  // the digits of any 64-bit integer
  // Zero counts as no digits, so that it takes the branch for values below one and gets all its
  // decimals as zeros: 0 with 2 places is "0.00". Likewise 5 with 3 places is "0.005", while 12345
  // with 2 splits into "123" and "45".
  const auto count = static_cast<std::size_t>(n == 0 ? 0 : decimal_digits(n));
  write_digits(n, static_cast<int>(count), text);
  if (count > places) {
    number.digits = std::string_view(text, count - places);
    number.fraction = std::string_view(text + count - places, places);
  } else {
    number.digits = "0";
    number.fraction_zeros = places - count;
    number.fraction = std::string_view(text, count);
  }
  number.point = places > 0 || parsed.has('#');
  write_number(number, parsed, grouped, out);
}

// Engineering exponents go in steps of three, so the table has one entry for each third exponent
// from kLeastExponent; its element 7 holds the text's length. exponent_before fills backwards,
// hence it is handed the end of the reserved room.
void write_exponent(int exponent, exported::destination& out) {
  const auto size = static_cast<std::size_t>(
      kExponentTexts[static_cast<unsigned>(exponent - kLeastExponent) / 3][7]);
  exponent_before(exponent, out.reserve(size) + size);
  out.commit(size);
}

// Takes no ParsedFormat: flags, width and precision of the format text have no effect on
// engineering notation. The mantissa is written first and the exponent straight after it.
template <typename Real>
void write_engineering(Real value, exported::destination& out) {
  // -0.0 also compares equal to 0, so both zeros give this text, without a sign.
  if (value == 0) return out.put("0 E0");
  Decimal long_form;
  const Engineering<Real> e = engineering_of(value, long_form);
  if (e.fewest.fits()) {
    // Below 1000, where grouping adds no comma: the grouped layout is the quick one.
    write_fixed_integer(std::signbit(e.mantissa), e.fewest.n, e.fewest.scale, true, out);
  } else {
    write_fixed(long_form, e.fewest.scale, kPlain, false, out);
  }
  write_exponent(e.exponent, out);
}

// "inf" and "nan", with their sign, as printf writes them.
void write_special(double value, const ParsedFormat& parsed, exported::destination& out) {
  Number n;
  n.sign = sign_of(std::signbit(value), parsed);
  const bool upper = is_upper(parsed.letter);
  n.digits = std::isinf(value) ? (upper ? "INF" : "inf") : (upper ? "NAN" : "nan");
  // A field is never filled with zeros before a word, even when the "0" flag is given.
  n.zero_fill = false;
  write_number(n, parsed, false, out);
}

// "%a": the double's bits in hexadecimal, "0x1.8p+1"; false, writing nothing, when a digit
// is an e, which takes the text to engineering notation.
bool write_hex(double value, const ParsedFormat& parsed, exported::destination& out) {
  // The value is significand * 2^exponent, with bit 52 set for a normal number. 3.0 is 3 * 2^51 *
  // 2^-51: lead 1, fraction 0x8000000000000, exponent -51 + 52 = 1, so "0x1.8p+1". A subnormal
  // keeps lead 0 and the exponent -1022.
  const Binary b = binary_of(value);
  std::uint64_t lead = 0;
  std::uint64_t fraction = 0;  // 52 bits, 13 hexadecimal digits
  int exponent = 0;
  if (b.significand != 0) {
    const bool normal = b.significand >> 52 != 0;
    lead = normal ? 1 : 0;
    fraction = b.significand & ((std::uint64_t{1} << 52) - 1);
    exponent = normal ? b.exponent + 52 : -1022;
  }
  int places = 13;
  // Drops the low 4 * (13 - places) bits, rounding on what is cut off. Lead and fraction are
  // rounded as one number so that a carry can reach the lead: 1.99 is 0x1.fd7..., and with one
  // place 0x1f goes up to 0x20, giving "0x2.0p+0" with the exponent unchanged.
  if (parsed.precision != kNoField && parsed.precision < 13) {
    places = parsed.precision;
    const int shift = 4 * (13 - places);
    const std::uint64_t whole = lead << 52 | fraction;
    std::uint64_t kept = whole >> shift;
    const std::uint64_t rest = whole & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rounds_up(rest, half, (kept & 1) != 0)) ++kept;
    lead = kept >> (4 * places);
    fraction = kept & ((std::uint64_t{1} << (4 * places)) - 1);
  }
  const bool upper = is_upper(parsed.letter);
  const char* hex = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char digits[13];
  for (int i = places - 1, at = 0; i >= 0; --i, ++at) {
    digits[at] = hex[fraction >> (4 * i) & 0xf];
  }
  auto shown = static_cast<std::size_t>(places);
  // Without a precision, only the digits needed for the exact value are shown; a given precision
  // keeps its zeros.
  if (parsed.precision == kNoField) {
    while (shown > 0 && digits[shown - 1] == '0') --shown;
  }
  // 1.875 would be "0x1.ep+0", so it is refused. The test must come before anything is written,
  // because the caller then writes the whole value anew. The lead is at most 2 and needs no test.
  for (std::size_t i = 0; i < shown; ++i) {
    if (digits[i] == 'e' || digits[i] == 'E') return false;
  }
  const char lead_digit = hex[lead];
  char exponent_text[8] = {upper ? 'P' : 'p', exponent < 0 ? '-' : '+'};
  // The longest exponent text is "p-1022", which fits. to_chars adds no terminating null, so `end`
  // marks where the text stops.
  const char* end = std::to_chars(exponent_text + 2, exponent_text + sizeof exponent_text,
                                  exponent < 0 ? -exponent : exponent)
                        .ptr;

  Number n;
  n.sign = sign_of(b.negative, parsed);
  n.prefix = upper ? "0X" : "0x";
  n.digits = std::string_view(&lead_digit, 1);
  n.fraction = std::string_view(digits, shown);
  // Thirteen digits hold all 52 fraction bits, so further places are exact zeros.
  if (parsed.precision > 13) n.fraction_trailing = static_cast<std::size_t>(parsed.precision - 13);
  n.point = shown > 0 || n.fraction_trailing > 0 || parsed.has('#');
  n.exponent = std::string_view(exponent_text, static_cast<std::size_t>(end - exponent_text));
  write_number(n, parsed, false, out);
  return true;
}

// A finite value's conversion with `precision`: the decimals of "f", the significant digits
// of "g"; "a" takes its own from the text, and "e" holds an "e", so it never comes here.
template <typename Real>
VALUEIO_ALWAYS_INLINE void write_finite(Real value, int precision, const ParsedFormat& parsed,
                                        exported::destination& out) {
  // Widening a float is exact, so rounding below works on the float's true value.
  const auto wide = static_cast<double>(value);
  const bool grouped = groups_thousands(parsed);
  switch (parsed.letter) {
    case Letter::f:
    case Letter::F: {
      Decimal long_form;
      const Rounded rounded = round_to_decimals(wide, precision, long_form);
      if (rounded.fits()) {
        // write_fixed_integer takes no flags or width, so it serves only a text that has neither.
        if (parsed.flags == 0 && parsed.width == kNoField) {
          return write_fixed_integer(std::signbit(value), rounded.n, precision, grouped, out);
        }
        return write_fixed(std::signbit(value), rounded.n, precision, parsed, grouped, out);
      }
      return write_fixed(long_form, precision, parsed, grouped, out);
    }
    case Letter::g:
    case Letter::G: {
      // As in C, precision 0 counts as one significant digit.
      const int significant = precision == 0 ? 1 : precision;
      Decimal long_form;
      // digits_of brings both outcomes of the rounding to one Decimal, since "g" needs the digit
      // count and the exponent.
      Decimal& digits = digits_of(round_to_significant(wide, significant, long_form),
                                  std::signbit(value), long_form);
      while (digits.count > 0 && digits.digits[digits.count - 1] == '0') --digits.count;
      // Stripping zeros leaves a zero value without digits; it is then treated as having exponent
      // 0 and stays in fixed notation.
      const int exponent = digits.count == 0 ? 0 : digits.exponent;
      // The limits are C's for "g", tested on the rounded exponent: 999999.5 to 6 digits becomes
      // 1000000, whose exponent 6 is not below 6. The engineering form is made from the value
      // itself, not from the rounded digits.
      if (exponent >= significant || exponent < -4) return write_engineering(value, out);
      int decimals = significant - 1 - exponent;
      // "#" keeps trailing zeros; without it, decimals stop at the last nonzero digit. 0.00012345
      // to 6 digits has exponent -4, so 9 decimals with "#" and 5 - 1 + 4 = 8 without. For 100 the
      // count would be -2, hence the floor at 0.
      if (!parsed.has('#')) decimals = std::min(decimals, std::max(0, digits.count - 1 - exponent));
      return write_fixed(digits, decimals, parsed, grouped, out);
    }
    case Letter::a:
    case Letter::A:
      if (!write_hex(wide, parsed, out)) write_engineering(value, out);
      return;
    default:
      return write_engineering(value, out);
  }
}

// A finite value with the fewest decimals that reproduce it, laid out as `parsed` says.
template <typename Real>
VALUEIO_ALWAYS_INLINE void write_fewest_decimals(Real value, const ParsedFormat& parsed,
                                                 bool grouped, exported::destination& out) {
  // The short path takes no flags or width from `parsed`; only a description without them is laid
  // out alike on both paths.
  Decimal long_form;
  const Rounded fewest = fewest_fixed(value, long_form);
  if (fewest.fits()) {
    return write_fixed_integer(std::signbit(value), fewest.n, fewest.scale, grouped, out);
  }
  write_fixed(long_form, fewest.scale, parsed, grouped, out);
}

// Non-finite values as printf writes them; a finite one the way real_way gives its text.
template <typename Real>
void write_real_of(Real value, const ParsedFormat& parsed, bool bare, exported::destination& out) {
  // This test comes first, as the steps below work on the digits of a finite value.
  if (!std::isfinite(value)) return write_special(static_cast<double>(value), parsed, out);
  switch (real_way(parsed, bare)) {
    case RealWay::engineering:
      return write_engineering(value, out);
    case RealWay::fewest_fixed:
      // The commonest text of all: the decimals come with the value rounded to them.
      return write_fewest_decimals(value, parsed, groups_thousands(parsed), out);
    case RealWay::conversion:
      break;
  }
  // A "%" text without a precision gets C's default of 6. For "a" this number goes unused:
  // write_hex looks at parsed.precision itself, where a missing precision means something else.
  const int precision = bare ? fewest_decimals(value, parsed.letter) : precision_or(parsed, 6);
  write_finite(value, precision, parsed, out);
}

}  // namespace

// The sign bit is tested before anything else, so "-inf" and "-0.00" keep their "-". No
// terminating null is written: the caller has to use the returned end.
char* write_ungrouped_fixed(double value, int decimals, char* out) {
  if (std::signbit(value)) *out++ = '-';
  if (!std::isfinite(value)) {
    const std::string_view word = std::isinf(value) ? "inf" : "nan";
    return std::copy(word.begin(), word.end(), out);
  }
  Decimal long_form;
  const Rounded rounded = round_to_decimals(value, decimals, long_form);
  if (rounded.fits()) {
    // 3.05 with 2 decimals is n = 305: 305 / 100 gives "3", and the remainder 5 is written in two
    // places as "05".
    const std::uint64_t scale = kPowersOfTen[decimals];
    const std::uint64_t integer = rounded.n / scale;
    out = std::to_chars(out, out + 20, integer).ptr;
    if (decimals == 0) return out;
    *out++ = '.';
    write_digits(rounded.n - integer * scale, decimals, out);
    return out + decimals;
  }
  // The digit at 10^place: zeros past the digits the engine gave.
  const Decimal& d = long_form;
  // With digits "12345" and exponent 2, place 0 is index 2, the "3", and place -1 is the "4".
  // Places before the first digit give "0" too, so 0.05, with digit "5" and exponent -2, gets its
  // zeros from here.
  const auto digit = [&d](int place) {
    const int index = d.exponent - place;
    return d.count != 0 && index >= 0 && index < d.count ? d.digits[index] : '0';
  };
  // Starting no lower than place 0 puts a "0" before the point for values below one.
  for (int place = d.count != 0 && d.exponent > 0 ? d.exponent : 0; place >= 0; --place) {
    *out++ = digit(place);
  }
  if (decimals == 0) return out;
  *out++ = '.';
  for (int place = -1; place >= -decimals; --place) *out++ = digit(place);
  return out;
}

namespace {

// "inf" and "nan" in lower case, for the bare texts' short paths.
VALUEIO_NOINLINE void write_lower_special(double value, exported::destination& out) {
  // Letter f selects the lower-case words, and with no flags or width set the word stands without
  // padding.
  ParsedFormat parsed;
  parsed.kind = 9;
  parsed.letter = Letter::f;
  write_special(value, parsed, out);
}

}  // namespace

void write_fewest_engineering(double value, exported::destination& out) {
  if (!std::isfinite(value)) [[unlikely]]
    return write_lower_special(value, out);
  write_engineering(value, out);
}

void write_fewest_fixed(double value, exported::destination& out) {
  if (!std::isfinite(value)) [[unlikely]]
    return write_lower_special(value, out);
  // kPlain has no flags or width, so the short and the long form agree; grouping is asked for
  // outright instead of being worked out from a kind.
  write_fewest_decimals(value, kPlain, true, out);
}

void write_plain_fixed(double value, int decimals, exported::destination& out) {
  // Nothing before this tests for inf or nan: it relies on few_decimals_as_integer refusing them,
  // so that they reach write_special through write_real_of.
  if (std::uint64_t n; few_decimals_as_integer(value, decimals, n)) {
    return write_fixed_integer(std::signbit(value), n, decimals, true, out);
  }
  // Describes the same conversion as a "%" text would: kind 9 turns grouping on, and `bare` must
  // be false for the given precision to be used rather than the fewest decimals.
  ParsedFormat parsed;
  parsed.kind = 9;
  parsed.bare = false;
  parsed.letter = Letter::f;
  parsed.precision = static_cast<std::int16_t>(decimals);
  write_real_of(value, parsed, false, out);
}

void write_real(double value, const ParsedFormat& parsed, exported::destination& out) {
  write_real_of(value, parsed, parsed.bare, out);
}
// The float overload keeps the type down to the digit search: 0.1f needs only "0.1" to be
// reproduced as a float, but many more digits once widened to double.
void write_real(float value, const ParsedFormat& parsed, exported::destination& out) {
  write_real_of(value, parsed, parsed.bare, out);
}
// parsed.bare is not read on this path; the caller vouches for it, and the constant takes its
// place.
void write_bare_real(double value, const ParsedFormat& parsed, exported::destination& out) {
  write_real_of(value, parsed, true, out);
}
void write_bare_real(float value, const ParsedFormat& parsed, exported::destination& out) {
  write_real_of(value, parsed, true, out);
}

}  // namespace detail
}  // namespace v3
}  // namespace valueio
