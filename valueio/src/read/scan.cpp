#include "read/scan.h"

#include <valueio/valueio.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "base/bounds.h"
#include "base/decimal_to_real.h"
#include "compiler.h"
#include "io.h"
#include "read/fraction_to_real.h"
#include "read/hex_to_real.h"
#include "read/units.h"
#include "value.h"

namespace valueio {
inline namespace v3 {
namespace detail {

Line::Line(Input& in) : in_(&in), c_(in.get()) {}

void Line::next() {
  any_ = true;
  c_ = in_->get();
}

bool Line::finish() {
  while (c_ >= 0 && c_ != '\n') next();
  return c_ == '\n' || any_;
}

bool Line::failed() const {
  return in_->failed();
}

std::string_view Line::asked() const {
  return in_->asked();
}

namespace {

bool is_digit(int c) {
  return c >= '0' && c <= '9';
}
bool is_hex_digit(int c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int lower(int c) {
  return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

// The blanks that scanf skips before a number ("C" locale isspace), but the line feed, which
// ends the text.
template <typename Source>
void skip_blanks(Source& in) {
  constexpr std::uint64_t kBlanks =
      1ULL << ' ' | 1ULL << '\t' | 1ULL << '\v' | 1ULL << '\f' | 1ULL << '\r';
  for (int c; static_cast<unsigned>(c = in.peek()) <= ' ' && (kBlanks >> c & 1) != 0;) in.next();
}

// A sign; true for "-".
template <typename Source>
bool read_sign(Source& in) {
  const int c = in.peek();
  if (c != '+' && c != '-') return false;
  in.next();
  return c == '-';
}

// The word, in any case, as far as it matches; whether it matched whole.
template <typename Source>
bool read_word(Source& in, std::string_view word) {
  for (char c : word) {
    if (lower(in.peek()) != c) return false;
    in.next();
  }
  return true;
}

// The groups that follow the first one to three digits of a number shown with its thousands
// separated, from its first comma on: each a comma and exactly three digits, handed to `digit`;
// whether they are all there, with neither a digit nor a comma after the last. When they are
// not, the number ended at the first comma, and what `digit` was given must be taken back.
template <typename Source, typename Digit>
bool read_groups(Source& in, Digit digit) {
  do {
    in.next();
    for (int i = 0; i < 3; ++i, in.next()) {
      const int c = in.peek();
      if (!is_digit(c)) return false;
      digit(static_cast<char>(c));
    }
  } while (in.peek() == ',');
  return !is_digit(in.peek());
}

// An exponent's digits, saturated far beyond any that a double reaches; false when there are
// none.
template <typename Source>
bool read_exponent_digits(Source& in, std::int64_t& value) {
  if (!is_digit(in.peek())) return false;
  value = 0;
  for (int c; is_digit(c = in.peek()); in.next()) {
    value = std::min<std::int64_t>(value * 10 + (c - '0'), 1'000'000'000'000);
  }
  return true;
}

// An exponent after its letter ("e", "p"), where the source stands: a sign and digits. Where no
// digit follows, the letter counts for nothing ("1e", "1e+") and the source goes back to it.
template <typename Source>
std::int64_t read_exponent(Source& in) {
  const typename Source::Mark letter = in.mark();
  in.next();
  const bool negative = read_sign(in);
  std::int64_t digits = 0;
  if (!read_exponent_digits(in, digits)) {
    in.back_to(letter);
    return 0;
  }
  return negative ? -digits : digits;
}

// The significant digits of a number as they are read, decimal or hexadecimal, in a text of
// bounded length: past the digits that can decide its rounding, a nonzero digit only matters as
// being there. The first nineteen decimals are kept as one integer and written out only for a
// number that wants them as text, so that the usual number is read without a digit stored. Its
// text is the caller's, and a copy of a Mantissa is the state of the digits so far, to go back
// to: the digits stored since then are written over.
template <int kBase>
class Mantissa {
 public:
  static constexpr auto kKept =
      static_cast<std::size_t>(kBase == 10 ? kMostHeldDigits : kMostHeldHexDigits);
  static constexpr std::uint64_t kInWord = kBase == 10 ? 19 : 0;

  explicit Mantissa(char (&text)[kKept]) : text_(text) {}

  // The first significant digit, or one after it.
  void digit(char c) {
    if (count_ < kInWord) {
      word_ = word_ * 10 + static_cast<std::uint64_t>(c - '0');
    } else if (count_ < kKept) {
      text_[count_] = c;
    } else {
      drop(c);
    }
    ++count_;
  }
  // A zero after the point and before the first significant digit.
  void leading_zero() { ++leading_zeros_; }
  // The integer part ends here: the digits so far stand before the point.
  void point() { integer_digits_ = count_; }

  bool zero() const { return count_ == 0; }
  // The significant digits so far, kept or not.
  std::uint64_t count() const { return count_; }
  // The exponent, in digits, of the first significant digit: its place value.
  std::int64_t place() const {
    return integer_digits_ > 0 ? static_cast<std::int64_t>(integer_digits_) - 1
                               : -leading_zeros_ - 1;
  }
  // Whether the digits are all in one integer, word(), whose last digit stands at 10^exponent().
  bool in_word() const { return count_ <= kInWord; }
  std::uint64_t word() const { return word_; }
  std::int64_t exponent() const {
    // A number with an integer part has no leading zeros, one without has no integer digits.
    return static_cast<std::int64_t>(integer_digits_) - static_cast<std::int64_t>(count_) -
           leading_zeros_;
  }
  // The kept digits as text, the word's written out first.
  std::string_view digits() {
    std::uint64_t rest = word_;
    for (auto i = static_cast<std::size_t>(std::min<std::uint64_t>(count_, kInWord)); i > 0;
         --i, rest /= 10) {
      text_[i - 1] = static_cast<char>('0' + rest % 10);
    }
    return {text_, static_cast<std::size_t>(std::min<std::uint64_t>(count_, kKept))};
  }
  // Whether nonzero digits were dropped, and, for decimal digits, what they come to in a
  // conversion of units.
  bool more() const { return sticky_; }
  const DroppedDigits& dropped() const { return dropped_; }

 private:
  VALUEIO_NOINLINE VALUEIO_COLD void drop(char c) {
    if (c != '0') sticky_ = true;
    if constexpr (kBase == 10) dropped_.digit(c - '0');
  }

  char* text_;
  std::uint64_t word_ = 0;
  std::uint64_t count_ = 0;
  std::uint64_t integer_digits_ = 0;
  std::int64_t leading_zeros_ = 0;
  bool sticky_ = false;
  DroppedDigits dropped_;
};

// The digits' magnitude times 10^exponent, or for hexadecimal digits 2^exponent, from their
// text: the slow way.
template <typename Real, int kBase>
Real magnitude_of_text(Mantissa<kBase> mantissa, std::int64_t exponent) {
  // A hexadecimal digit is four bits: its place counts four in the binary exponent.
  const std::int64_t place = kBase == 16 ? 4 * mantissa.place() : mantissa.place();
  const std::int64_t scale = std::clamp(place + exponent, -kFarthestExponent, kFarthestExponent);
  if constexpr (kBase == 16 && std::is_same_v<Real, float>) {
    return hex_to_float(mantissa.digits(), mantissa.more(), scale);
  } else if constexpr (kBase == 16) {
    return hex_to_double(mantissa.digits(), mantissa.more(), scale);
  } else if constexpr (std::is_same_v<Real, float>) {
    return decimal_to_float(mantissa.digits(), mantissa.more(), scale);
  } else {
    return decimal_to_double(mantissa.digits(), mantissa.more(), scale);
  }
}

// A fraction's part: its decimal digits, of which at most 19 count, as an integer that 64 bits
// hold (leading zeros do not count); false when there are none, or more.
template <typename Source>
bool read_part(Source& in, std::uint64_t& value) {
  if (!is_digit(in.peek())) return false;
  while (in.peek() == '0') in.next();
  value = 0;
  int count = 0;
  for (int c; is_digit(c = in.peek()); in.next()) {
    if (++count > 19) return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return true;
}

// A fraction's exact parts, where a look-ahead found one (a simple fraction's whole is 0).
struct FractionParts {
  bool read = false;
  std::uint64_t whole = 0;
  std::uint64_t numerator = 0;
  std::uint64_t denominator = 1;
};

// Where a look-ahead for a fraction got to, and what it found.
template <typename Source>
struct Fraction {
  Source in;
  FractionParts parts;
};

// The rest of a fraction, after the integer `whole`: for a simple one ("5/8"), the whole is its
// numerator and the source stands at the "/"; for a mixed number ("1 1/4", "1-1/4") it stands at
// the numerator, past the blank or "-", and the fraction must be a proper one. A fraction ends
// at its denominator, which neither a point, a "/", a comma nor an "e" or "E" may follow. The
// caller goes back when none is found. Its value is the caller's to round, once for either type.
template <typename Source>
Fraction<Source> read_fraction(Source in, std::uint64_t whole, bool mixed) {
  std::uint64_t numerator = whole;
  std::uint64_t denominator = 0;
  if (mixed && !read_part(in, numerator)) return {in, {}};
  if (in.peek() != '/') return {in, {}};
  in.next();
  if (!read_part(in, denominator) || denominator == 0) return {in, {}};
  if (mixed && numerator >= denominator) return {in, {}};
  const int c = in.peek();
  if (c == '.' || c == '/' || c == ',' || lower(c) == 'e') return {in, {}};
  if (!mixed) whole = 0;
  return {in, {true, whole, numerator, denominator}};
}

// Where the reader puts a real: into a double or a float. Built for speed, the reader is inlined
// into each type's read_real, where the type is known; built for size (-Os, -Oz, as the page is),
// one reader serves both, and only the rounding of its digits differs, at its end.
struct RealOut {
  double* as_double;
  float* as_float;

  // The variable set to value.operator()<Real>() at its type Real.
  template <typename Value>
  void set(Value value) const {
    if (as_double != nullptr) {
      *as_double = value.template operator()<double>();
    } else {
      *as_float = value.template operator()<float>();
    }
  }
};

// Inline for bench/run.sh's "vin 82.5" (13 instructions more apart); built for size, one
// function, the one reader of both types, for the page's size.
#if defined(__OPTIMIZE_SIZE__)
#define VALUEIO_READER VALUEIO_NOINLINE
#else
#define VALUEIO_READER VALUEIO_ALWAYS_INLINE
#endif

// The same, signed, by Clinger's fast path where it can. Inline for bench/run.sh's "vin 82.5" (14
// instructions more apart).
template <typename Real, int kBase>
VALUEIO_ALWAYS_INLINE Real signed_value(const Mantissa<kBase>& mantissa, bool negative,
                                        std::int64_t exponent) {
  Real magnitude = 0;
  if (mantissa.zero()) {
  } else if (kBase == 10 && mantissa.in_word() &&
             exact_decimal_to(mantissa.word(), mantissa.exponent() + exponent, magnitude)) {
  } else {
    magnitude = magnitude_of_text<Real>(mantissa, exponent);
  }
  return negative ? -magnitude : magnitude;
}

// A run of digits of the base: before the first significant one, zeros only move its place
// (`leading_zero`); whether there were any such zeros. Inline for bench/run.sh's "vin 82.5" (50
// instructions more apart).
template <int kBase, typename Source, typename LeadingZero>
VALUEIO_ALWAYS_INLINE bool read_digits(Source& in, Mantissa<kBase>& mantissa,
                                       LeadingZero leading_zero) {
  const auto is_base_digit = kBase == 10 ? is_digit : is_hex_digit;
  bool zeros = false;
  if (mantissa.zero()) {
    for (; in.peek() == '0'; in.next()) {
      zeros = true;
      leading_zero();
    }
  }
  for (int c; is_base_digit(c = in.peek()); in.next()) mantissa.digit(static_cast<char>(c));
  return zeros;
}

// A hexadecimal number after its "0x": digits, a point and more of them, and a "p" exponent,
// which only a digit may come before: "0x.p1" ends after its point.
template <typename Source>
bool read_hexadecimal(Source& in, RealOut out, bool negative) {
  if (!is_hex_digit(in.peek()) && in.peek() != '.') return false;  // "0x." is a zero
  char text[Mantissa<16>::kKept];
  Mantissa<16> mantissa(text);
  bool leading_zero_read = read_digits(in, mantissa, [] {});
  mantissa.point();
  if (in.peek() == '.') {
    in.next();
    leading_zero_read =
        read_digits(in, mantissa, [&mantissa] { mantissa.leading_zero(); }) || leading_zero_read;
  }
  const bool digit_read = leading_zero_read || !mantissa.zero();
  const std::int64_t exponent = digit_read && lower(in.peek()) == 'p' ? read_exponent(in) : 0;
  out.set([&]<typename Real>() { return signed_value<Real>(mantissa, negative, exponent); });
  return true;
}

// A unit after a number: blanks, then a word of the unit table followed by a blank or the end of
// the answer, of the quantity of the asked unit, which the table names too. Where one is found,
// the source stands past it; where none is, as it stood ("12 m/s", "12mm." and "82mm" asked in
// "deg" name none).
struct TypedUnit {
  bool read;
  Unit typed;
  Unit asked;

  // Whether the value is to be converted: a unit read of another size than the one asked.
  bool converts() const { return read && typed.size != asked.size; }
};

template <typename Source>
TypedUnit read_unit(Source& in) {
  const typename Source::Mark start = in.mark();
  skip_blanks(in);
  char word[kLongestUnitWord];
  std::size_t size = 0;
  constexpr std::uint64_t kEnds = 1ULL << ' ' | 1ULL << '\t' | 1ULL << '\v' | 1ULL << '\f' |
                                  1ULL << '\r' | 1ULL << '\n' | 1ULL << '\0';
  for (int c; (c = in.peek()) != kNone && (c > ' ' || (kEnds >> c & 1) == 0); in.next()) {
    if (size == sizeof word) {
      in.back_to(start);
      return {false, {}, {}};
    }
    word[size++] = static_cast<char>(c);
  }
  const Unit typed = unit_named({word, size});
  const Unit asked = typed.quantity != 0 ? asked_unit(in.asked()) : Unit{0, 0};
  if (typed.quantity == 0 || typed.quantity != asked.quantity) {
    in.back_to(start);
    return {false, {}, {}};
  }
  return {true, typed, asked};
}

// What may follow a decimal number's whole digits, as the kind of number allows: a point and
// decimals; an "e" exponent or engineering notation; a fraction's rest, where the digits are an
// integer that may begin one; the unit typed, where the source asks in one. None where a comma
// ended the number.
enum Follows : unsigned { kPoint = 1, kExponent = 2, kFraction = 4, kUnit = 8 };

// What followed the digits: their exponent, the fraction they began, and the unit typed where
// it differs from the one asked.
struct After {
  std::int64_t exponent = 0;
  FractionParts fraction;
  TypedUnit unit{false, {}, {}};
};

template <typename Source>
struct Rest {
  Source in;
  After after;
};

// What follows a decimal number's digits `word` (its integer, where it may begin a fraction),
// once a character that may continue it or name a unit follows them: of the source alone, one
// reading for both types, whose values value_after makes.
template <typename Source>
Rest<Source> read_decimal_rest(Source in, std::uint64_t word, unsigned follows) {
  After after;
  if (follows == 0) return {in, after};
  // Whether a look-ahead that found nothing read past a blank: a text goes back, and its word
  // then begins with what was read ("e", "E", a digit, "/", "-"), as no unit does; a stream
  // cannot go back, and must not find a unit in what follows either.
  bool gave_back = false;
  const bool fraction = (follows & kFraction) != 0;
  if ((follows & kExponent) == 0) {
  } else if (lower(in.peek()) == 'e') {
    const typename Source::Mark letter = in.mark();
    in.next();
    const bool negative_exponent = read_sign(in);
    if (read_exponent_digits(in, after.exponent)) {
      if (negative_exponent) after.exponent = -after.exponent;
    } else {
      in.back_to(letter);
      gave_back = true;
    }
  } else if (in.peek() == ' ') {
    const typename Source::Mark blank = in.mark();
    in.next();
    bool engineering = false;
    if (in.peek() == 'E') {
      in.next();
      const bool negative_exponent = in.peek() == '-';
      if (negative_exponent) in.next();
      engineering = read_exponent_digits(in, after.exponent);
      if (negative_exponent) after.exponent = -after.exponent;
      gave_back = !engineering;
    } else if (fraction && is_digit(in.peek())) {
      const Fraction<Source> ahead = read_fraction(in, word, true);
      in = ahead.in;
      after.fraction = ahead.parts;
      gave_back = !ahead.parts.read;
    }
    if (!engineering && !after.fraction.read) in.back_to(blank);
  } else if (fraction && (in.peek() == '/' || in.peek() == '-')) {
    const typename Source::Mark mark = in.mark();
    const bool mixed = in.peek() == '-';
    if (mixed) in.next();
    const Fraction<Source> ahead = read_fraction(in, word, mixed);
    in = ahead.in;
    after.fraction = ahead.parts;
    if (!ahead.parts.read) in.back_to(mark);
    gave_back = !ahead.parts.read;
  }
  if (!gave_back && (follows & kUnit) != 0 && !in.asked().empty()) {
    after.unit = read_unit(in);
  }
  return {in, after};
}

// The value of a decimal number's digits and of what followed them, signed, where they are a
// fraction or in a unit to convert: the fraction's, rounded once from the exact quotient, or the
// digits' times 10^exponent; in the unit asked, converted exactly from the one typed. One
// function for both types, given the one variable to set.
void value_after(Mantissa<10> mantissa, bool negative, const After& after, double* as_double,
                 float* as_float) {
  const TypedUnit& unit = after.unit;
  const FractionParts& fraction = after.fraction;
  const auto set = [negative, as_double, as_float](double to_double, float to_float) {
    if (as_double != nullptr) *as_double = negative ? -to_double : to_double;
    if (as_float != nullptr) *as_float = negative ? -to_float : to_float;
  };
  if (fraction.read) {
    const std::uint64_t whole = fraction.whole;
    const std::uint64_t numerator = fraction.numerator;
    const std::uint64_t denominator = fraction.denominator;
    // A zero is the same in every unit.
    const bool convert = unit.converts() && (whole != 0 || numerator != 0);
    if (as_double != nullptr) {
      set(convert ? fraction_in_unit(whole, numerator, denominator, unit.typed, unit.asked, 0.0)
                  : fraction_to_double(whole, numerator, denominator),
          0);
    } else {
      set(0, convert ? fraction_in_unit(whole, numerator, denominator, unit.typed, unit.asked, 0.0f)
                     : fraction_to_float(whole, numerator, denominator));
    }
    return;
  }
  if (mantissa.zero()) {
    set(0, 0);
    return;
  }
  const std::int64_t place =
      std::clamp(mantissa.place() + after.exponent, -kFarthestExponent, kFarthestExponent);
  const std::string_view digits = mantissa.digits();
  if (as_double != nullptr) {
    set(decimal_in_unit(digits, mantissa.more(), mantissa.dropped(), place, unit.typed, unit.asked,
                        0.0),
        0);
  } else {
    set(0, decimal_in_unit(digits, mantissa.more(), mantissa.dropped(), place, unit.typed,
                           unit.asked, 0.0f));
  }
}

// The end of a decimal number's digits: where the line or the text ends there, as the usual
// answer's does, the value of the digits; else what follows them. Inline for bench/run.sh's
// "vin 82.5" (43 instructions more apart).
template <typename Source>
VALUEIO_ALWAYS_INLINE bool read_decimal_end(Source& in, RealOut out, const Mantissa<10>& mantissa,
                                            bool negative, unsigned follows) {
  std::int64_t exponent = 0;
  // Every character that continues a number or begins a unit or the blanks before it.
  if (in.peek() >= '\t') {
    const Rest<Source> rest = read_decimal_rest(in, mantissa.word(), follows);
    in = rest.in;
    if (rest.after.fraction.read || rest.after.unit.converts()) {
      value_after(mantissa, negative, rest.after, out.as_double, out.as_float);
      return true;
    }
    exponent = rest.after.exponent;
  }
  out.set([&]<typename Real>() { return signed_value<Real>(mantissa, negative, exponent); });
  return true;
}

// What a comma after a number's whole digits is: none of the number's (it ends there), the
// first of its thousands' separators, or its decimal mark.
enum class Comma { none, groups, decimal };

template <typename Source>
struct AfterComma {
  Source in;
  Mantissa<10> mantissa;
  Comma is;
};

// The comma and the digits after it, the source standing at the comma and `led_by_zero` saying
// that a 0 began the whole digits. Thousands as vpr shows them ("1,500", "12,345.5"), never after
// a leading 0 ("0,001" is no group); else a decimal mark where a digit follows and the digits
// after it are followed by neither "," nor "." ("0,5", "1,25", "1,2345"; "0,012.50" and
// "1,234,56" end at the comma, as a reader of groups alone would read them). The digits after
// the comma are read once, as the decimals' and the group's alike: only the point's place
// differs, and a stream cannot give them back to be read again. Out of line for bench/run.sh's
// "vin 82.5" (2 instructions more in line).
template <typename Source>
VALUEIO_NOINLINE VALUEIO_COLD AfterComma<Source> read_comma(Source in, Mantissa<10> mantissa,
                                                            bool led_by_zero) {
  const typename Source::Mark comma = in.mark();
  const bool may_group = !led_by_zero && mantissa.count() <= 3 && !mantissa.zero();
  mantissa.point();
  const Mantissa<10> whole = mantissa;
  in.next();
  if (!is_digit(in.peek())) {
    in.back_to(comma);
    return {in, whole, Comma::none};
  }
  int run = 0;  // up to 4: a group has three
  for (int c; is_digit(c = in.peek()); in.next()) {
    if (c == '0' && mantissa.zero()) {
      mantissa.leading_zero();
    } else {
      mantissa.digit(static_cast<char>(c));
    }
    run = std::min(run + 1, 4);
  }
  if (may_group && run == 3) {
    if (in.peek() == ',' && !read_groups(in, [&mantissa](char c) { mantissa.digit(c); })) {
      in.back_to(comma);
      return {in, whole, Comma::none};
    }
    return {in, mantissa, Comma::groups};
  }
  if (in.peek() == ',' || in.peek() == '.') {
    in.back_to(comma);
    return {in, whole, Comma::none};
  }
  return {in, mantissa, Comma::decimal};
}

// A decimal number after its sign, `zero_read` saying that a "0" before it was read already:
// digits, a point and more of them, and an "e" exponent; or, as vpr shows a real, its integer
// digits grouped in threes ("-1,234.5", which then takes no exponent), or engineering notation
// ("12.345678 E3": one space, "E", an optional "-" and digits), rounded once as the same number
// with an "e" exponent is; or, as inch sizes are written, digits that begin a fraction ("5/8",
// "1 1/4", "1-1/4"), rounded once from the exact quotient; or with a decimal comma ("0,5",
// which then begins no fraction). A unit may follow, as the source asks. Inline for bench/run.sh's
// "vin 82.5" (39 instructions more apart).
template <typename Source>
VALUEIO_ALWAYS_INLINE bool read_decimal(Source& in, RealOut out, bool negative, bool zero_read) {
  char text[Mantissa<10>::kKept];
  Mantissa<10> mantissa(text);
  bool leading_zero_read = read_digits(in, mantissa, [] {}) || zero_read;
  unsigned follows = kPoint | kExponent | kFraction | kUnit;
  if (in.peek() == ',' && (leading_zero_read || !mantissa.zero())) {
    const AfterComma<Source> after = read_comma(in, mantissa, leading_zero_read);
    in = after.in;
    mantissa = after.mantissa;
    // Decimals after a comma take an exponent; thousands, as vpr shows them, a point and
    // decimals but never an exponent.
    follows = after.is == Comma::none      ? 0u
              : after.is == Comma::decimal ? kExponent | kUnit
                                           : kPoint | kUnit;
  }
  if ((follows & kPoint) != 0) {
    mantissa.point();
    const bool point = in.peek() == '.';
    if (point) {
      in.next();
      leading_zero_read =
          read_digits(in, mantissa, [&mantissa] { mantissa.leading_zero(); }) || leading_zero_read;
    }
    if (!leading_zero_read && mantissa.zero()) return false;
    // A number with a point or more than 19 significant digits begins no fraction, so that
    // the usual number pays nothing for fractions.
    if (point || !mantissa.in_word()) follows &= ~kFraction;
  }
  return read_decimal_end(in, out, mantissa, negative, follows);
}

// The usual answer, a short plain decimal ("82.5", "-0.75", "  60") in the text from `at` to
// `end`: blanks, a sign, at most 19 digits in all, with or without a point, and after them
// nothing that could continue the number (a comma, an exponent's letter, a blank, a "/" or "-" of
// a fraction, the "x" of "0x"). Read straight from the text, where the general reader reads it a
// character at a time through its checks: the same digits go to the same exact_decimal_to as
// there, so the value and the end are its own. Where the value ends; null, with nothing read, for
// any other text, which the general reader then reads from its start. Inline for bench/run.sh's
// "scan 82.5" (6 instructions more apart).
template <typename Real>
VALUEIO_ALWAYS_INLINE const char* read_short_decimal(const char* at, const char* end, Real& value) {
  constexpr std::uint64_t kBlanks =
      1ULL << ' ' | 1ULL << '\t' | 1ULL << '\v' | 1ULL << '\f' | 1ULL << '\r';
  // Lower-cased by setting bit 5, which takes a few control characters along, to no harm: they
  // only send the text to the general reader.
  constexpr std::uint64_t kContinuing = 1ULL << ' ' | 1ULL << ',' | 1ULL << '-' | 1ULL << '/';
  while (at != end && static_cast<unsigned char>(*at) <= ' ' &&
         (kBlanks >> static_cast<unsigned char>(*at) & 1) != 0) {
    ++at;
  }
  const bool negative = at != end && *at == '-';
  if (at != end && (*at == '-' || *at == '+')) ++at;
  // The digits and at most one point among them, in one run. Modulo 2^64 while it runs: past 19
  // digits the text is not read here.
  std::uint64_t n = 0;
  const char* const first = at;
  const char* point = nullptr;
  for (; at != end; ++at) {
    const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*at)) - '0';
    if (digit <= 9) {
      n = n * 10 + digit;
    } else if (*at == '.' && point == nullptr) {
      point = at;
    } else {
      break;
    }
  }
  const std::int64_t decimals = point != nullptr ? at - point - 1 : 0;
  const std::int64_t digits = at - first - (point != nullptr ? 1 : 0);
  if (digits == 0 || digits > 19) return nullptr;
  if (at != end) {
    const unsigned c = static_cast<unsigned char>(*at) | 0x20u;
    if (c == 'e' || c == 'x' || (c < 64 && (kContinuing >> c & 1) != 0)) return nullptr;
  }
  Real magnitude;
  if (!exact_decimal_to(n, -decimals, magnitude)) return nullptr;
  value = negative ? -magnitude : magnitude;
  return at;
}

// "%f" and "%lf": blanks, a sign, then "inf"/"infinity", "nan", a hexadecimal "0x" number or
// a decimal one. As in glibc, a partial exponent ("1e", "1e+") counts for nothing, while a
// partial word fails the whole scan.
template <typename Source>
VALUEIO_READER bool read_real_into(Source& in, RealOut out) {
  skip_blanks(in);
  const bool negative = read_sign(in);
  const int first = lower(in.peek());
  if (first == 'i' || first == 'n') {
    const bool infinity = first == 'i';
    if (infinity) {
      if (!read_word(in, "inf")) return false;
      if (lower(in.peek()) == 'i' && !read_word(in, "inity")) return false;
    } else {
      if (!read_word(in, "nan")) return false;
    }
    out.set([negative, infinity]<typename Real>() {
      const Real magnitude =
          infinity ? std::numeric_limits<Real>::infinity() : std::numeric_limits<Real>::quiet_NaN();
      return negative ? -magnitude : magnitude;
    });
    return true;
  }
  const bool zero_read = first == '0';
  if (zero_read) {
    in.next();
    if (lower(in.peek()) == 'x') {
      in.next();
      return read_hexadecimal(in, out, negative);
    }
  }
  return read_decimal(in, out, negative, zero_read);
}

// The reader works on a copy of the source, its own, and hands back where it got to. Inline for
// bench/run.sh's start-up figure (42 instructions more apart for three empty answers).
template <typename Source, typename Real>
VALUEIO_ALWAYS_INLINE bool read_on_copy(Source& in, Real& value) {
  Source own = in;
  RealOut out{nullptr, nullptr};
  if constexpr (std::is_same_v<Real, float>) {
    out.as_float = &value;
  } else {
    out.as_double = &value;
  }
  const bool read = read_real_into(own, out);
  in = own;
  return read;
}

// A text that the short path leaves.
template <typename Real>
bool read_general_real(Text& in, Real& value) {
  return read_on_copy(in, value);
}

}  // namespace

template <typename Source>
bool read_char(Source& in, char& value) {
  const int c = in.peek();
  if (c == kNone || c == '\n' || c == '\0') return false;
  value = static_cast<char>(c);
  in.next();
  return true;
}

template <typename Source>
bool read_integer(Source& in, std::uint64_t& bits, bool thousands) {
  skip_blanks(in);
  const bool negative = read_sign(in);
  if (!is_digit(in.peek())) return false;
  const bool zero_first = in.peek() == '0';
  std::uint64_t value = 0;  // modulo 2^64: the low bits are those of the whole number
  auto add = [&value](char digit) { value = value * 10 + static_cast<std::uint64_t>(digit - '0'); };
  int typed = 0;  // up to 4: past three digits there are no thousands to group
  for (int c; is_digit(c = in.peek()); in.next()) {
    add(static_cast<char>(c));
    typed = std::min(typed + 1, 4);
  }
  if (thousands && !zero_first && typed <= 3 && in.peek() == ',') {
    const typename Source::Mark comma = in.mark();
    const std::uint64_t before = value;
    if (!read_groups(in, add)) {
      value = before;
      in.back_to(comma);
    }
  }
  bits = negative ? 0 - value : value;
  return true;
}

template <typename Source, std::floating_point Real>
bool read_real(Source& in, Real& value) {
  if constexpr (std::is_same_v<Source, Text>) {
    // A text that goes on past the short decimal may name a unit, which the general reader reads.
    const char* past = read_short_decimal(in.position(), in.end(), value);
    if (past != nullptr && (past == in.end() || in.asked().empty())) {
      in.back_to(past);
      return true;
    }
    return read_general_real(in, value);
  } else {
    return read_on_copy(in, value);
  }
}

template bool read_char(Line&, char&);
template bool read_integer(Line&, std::uint64_t&, bool);
template bool read_real(Line&, float&);
template bool read_real(Line&, double&);
template bool read_char(Text&, char&);
template bool read_integer(Text&, std::uint64_t&, bool);
template bool read_real(Text&, float&);
template bool read_real(Text&, double&);

bool read_line(Input& in, std::string& line) {
  line.clear();
  int c;
  while ((c = in.get()) >= 0 && c != '\n') line.push_back(static_cast<char>(c));
  return c == '\n' || !line.empty();
}

}  // namespace detail
}  // namespace v3
}  // namespace valueio

namespace valueio {
inline namespace v3 {
namespace exported {
namespace {

// A string reads the text up to its line feed or NUL, and a value of the other types what the
// reader of vin's answers reads.
std::from_chars_result scan_as(std::string_view text, std::string& variable, int,
                               std::string_view) {
  const std::string_view line = text.substr(0, std::min(text.find('\n'), text.find('\0')));
  if (line.empty()) return {text.data(), std::errc::invalid_argument};
  variable.assign(line);
  return {line.data() + line.size(), std::errc{}};
}

template <typename T>
std::from_chars_result scan_as(std::string_view text, T& variable, int kind,
                               std::string_view unit) {
  detail::Text in(text, unit);
  T value{};
  if (!detail::scan_value(in, value, kind)) return {text.data(), std::errc::invalid_argument};
  variable = value;
  return {in.position(), std::errc{}};
}

// What the short path leaves: out of line for bench/run.sh's "scan 82.5" (2 instructions more in
// line).
template <std::floating_point Real>
VALUEIO_NOINLINE const char* scan_general_real(std::string_view text, Real& variable) {
  detail::Text in(text);
  Real value{};
  if (!detail::read_general_real(in, value)) return nullptr;
  variable = value;
  return in.position();
}

// A run-time text: parsed and checked, then read as a literal's description is. Its misuse reads
// nothing and, unlike vin's, writes nothing, as there is no stream to write to.
std::from_chars_result scan_runtime(std::string_view text, VariableRef value,
                                    std::string_view format, std::string_view unit) {
  const detail::ParsedFormat parsed = detail::parse(format);
  bool fits = false;
  detail::with_variable(
      value, [&]<typename T>(T&) { fits = detail::error_of<T>(parsed) == format_error::none; });
  if (!fits) return {text.data(), std::errc::invalid_argument};
  return scan(text, value, {&parsed, format}, unit);
}

// A real's literal text says no more than its type does: the header sends it here directly.
template <std::floating_point Real>
std::from_chars_result scan_real_text(std::string_view text, Real& variable) {
  const char* past = detail::read_short_decimal(text.data(), text.data() + text.size(), variable);
  if (past == nullptr) past = scan_general_real(text, variable);
  if (past == nullptr) return {text.data(), std::errc::invalid_argument};
  return {past, std::errc{}};
}

}  // namespace

std::from_chars_result scan_real(std::string_view text, double& value) {
  return scan_real_text(text, value);
}

std::from_chars_result scan_real(std::string_view text, float& value) {
  return scan_real_text(text, value);
}

std::from_chars_result scan(std::string_view text, VariableRef value, FormatRef format) {
  return scan(text, value, format, {});
}

std::from_chars_result scan(std::string_view text, VariableRef value, FormatRef format,
                            std::string_view unit) {
  if (!format.parsed) return scan_runtime(text, value, format.text, unit);
  // A literal's description, checked by the compiler.
  std::from_chars_result result{text.data(), std::errc::invalid_argument};
  detail::with_variable(
      value, [&](auto& variable) { result = scan_as(text, variable, format.parsed->kind, unit); });
  return result;
}

}  // namespace exported
}  // namespace v3
}  // namespace valueio
