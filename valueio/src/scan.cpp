#include "scan.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <type_traits>

#include "io.h"
#include "read_real.h"

namespace valueio::detail {

Line::Line(Input& in) : in_(in), c_(in.get()) {}

void Line::next() {
  any_ = true;
  c_ = in_.get();
}

bool Line::finish() {
  while (c_ >= 0 && c_ != '\n') next();
  return c_ == '\n' || any_;
}

bool Line::failed() const {
  return in_.failed();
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

// The blanks that scanf skips before a number ("C" locale isspace; a line feed ends the line).
void skip_blanks(Line& line) {
  while (line.peek() == ' ' || (line.peek() >= '\t' && line.peek() <= '\r')) line.next();
}

// A sign; true for "-".
bool take_sign(Line& line) {
  const int c = line.peek();
  if (c != '+' && c != '-') return false;
  line.next();
  return c == '-';
}

// The word, in any case, as far as it matches; whether it matched whole.
bool take_word(Line& line, std::string_view word) {
  for (char c : word) {
    if (lower(line.peek()) != c) return false;
    line.next();
  }
  return true;
}

// The significant digits of a number as they are read, in a text of bounded length: past the
// digits that can decide its rounding, a nonzero digit only matters as being there.
class Mantissa {
 public:
  // Digits: 800 decimals decide the rounding of a double (a midpoint between two doubles has
  // at most 767 significant digits); 40 hexadecimals hold 160 bits.
  explicit Mantissa(std::size_t kept) : kept_(kept) {}

  void integer_digit(char c) {
    if (count_ == 0 && c == '0') return;
    ++integer_digits_;
    keep(c);
  }
  void fraction_digit(char c) {
    if (count_ == 0 && c == '0') {
      ++leading_zeros_;
      return;
    }
    keep(c);
  }
  bool zero() const { return count_ == 0; }
  // The exponent, in digits, of the first significant digit: its place value.
  std::int64_t place() const {
    return integer_digits_ > 0 ? integer_digits_ - 1 : -leading_zeros_ - 1;
  }
  std::string_view digits() const { return {digits_, count_}; }
  // Whether nonzero digits were dropped.
  bool more() const { return sticky_; }

 private:
  void keep(char c) {
    if (count_ < kept_) {
      digits_[count_++] = c;
    } else if (c != '0') {
      sticky_ = true;
    }
  }

  std::size_t kept_;
  char digits_[800];
  std::size_t count_ = 0;
  std::int64_t integer_digits_ = 0;
  std::int64_t leading_zeros_ = 0;
  bool sticky_ = false;
};

// An exponent's digits, saturated far beyond any that a double reaches.
std::int64_t take_exponent(Line& line) {
  const bool negative = take_sign(line);
  std::int64_t value = 0;
  for (; is_digit(line.peek()); line.next()) {
    value = std::min<std::int64_t>(value * 10 + (line.peek() - '0'), 1'000'000'000'000);
  }
  return negative ? -value : value;
}

template <typename Real>
Real magnitude(const Mantissa& mantissa, bool hex, std::int64_t scale) {
  if constexpr (std::is_same_v<Real, float>) {
    return hex ? hex_to_float(mantissa.digits(), mantissa.more(), scale)
               : decimal_to_float(mantissa.digits(), mantissa.more(), scale);
  } else {
    return hex ? hex_to_double(mantissa.digits(), mantissa.more(), scale)
               : decimal_to_double(mantissa.digits(), mantissa.more(), scale);
  }
}

// "%f" and "%lf": blanks, a sign, then "inf"/"infinity", "nan", a hexadecimal "0x" number with
// an optional "p" exponent, or a decimal one with an optional "e" exponent. As in glibc, a
// partial exponent ("1e", "1e+") counts for nothing, while a partial word fails the whole scan.
template <typename Real>
bool scan_real(Line& line, Real& value) {
  skip_blanks(line);
  const bool negative = take_sign(line);
  auto sign = [negative](Real v) { return negative ? -v : v; };
  const int first = lower(line.peek());
  if (first == 'i') {
    if (!take_word(line, "inf")) return false;
    if (lower(line.peek()) == 'i' && !take_word(line, "inity")) return false;
    value = sign(std::numeric_limits<Real>::infinity());
    return true;
  }
  if (first == 'n') {
    if (!take_word(line, "nan")) return false;
    value = sign(std::numeric_limits<Real>::quiet_NaN());
    return true;
  }

  bool hex = false;
  bool any_digit = false;
  if (line.peek() == '0') {
    line.next();
    any_digit = true;
    if (lower(line.peek()) == 'x') {
      line.next();
      hex = true;
      any_digit = false;
      if (!is_hex_digit(line.peek()) && line.peek() != '.') return false;
    }
  }
  const auto is_mantissa_digit = hex ? is_hex_digit : is_digit;
  Mantissa mantissa(hex ? 40 : 800);
  for (; is_mantissa_digit(line.peek()); line.next()) {
    mantissa.integer_digit(static_cast<char>(line.peek()));
    any_digit = true;
  }
  bool point = false;
  if (line.peek() == '.') {
    line.next();
    point = true;
    for (; is_mantissa_digit(line.peek()); line.next()) {
      mantissa.fraction_digit(static_cast<char>(line.peek()));
      any_digit = true;
    }
  }
  if (!any_digit && !(hex && point)) return false;
  std::int64_t exponent = 0;
  if (lower(line.peek()) == (hex ? 'p' : 'e')) {
    line.next();
    exponent = take_exponent(line);
  }
  if (mantissa.zero()) {
    value = sign(0);
    return true;
  }
  // A hexadecimal digit is four bits: its place counts four in the binary exponent.
  const std::int64_t place = hex ? 4 * mantissa.place() : mantissa.place();
  const std::int64_t scale = std::clamp<std::int64_t>(place + exponent, -999999, 999999);
  value = sign(magnitude<Real>(mantissa, hex, scale));
  return true;
}

}  // namespace

bool scan(Line& line, char& value) {
  if (line.peek() == Line::kNone) return false;
  value = static_cast<char>(line.peek());
  line.next();
  return true;
}

bool scan_integer(Line& line, std::uint64_t& bits) {
  skip_blanks(line);
  const bool negative = take_sign(line);
  if (!is_digit(line.peek())) return false;
  std::uint64_t value = 0;  // modulo 2^64: the low bits are those of the whole number
  for (; is_digit(line.peek()); line.next()) {
    value = value * 10 + static_cast<std::uint64_t>(line.peek() - '0');
  }
  bits = negative ? 0 - value : value;
  return true;
}

bool scan(Line& line, float& value) {
  return scan_real(line, value);
}

bool scan(Line& line, double& value) {
  return scan_real(line, value);
}

bool read_line(Input& in, std::string& line) {
  line.clear();
  int c;
  while ((c = in.get()) >= 0 && c != '\n') line.push_back(static_cast<char>(c));
  return c == '\n' || !line.empty();
}

}  // namespace valueio::detail
