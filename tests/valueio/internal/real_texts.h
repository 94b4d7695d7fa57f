// Reading a real as an answer is read, through the library's scanner, held against strtod and
// strtof; and texts of reals that put the reading to the test, at random.
#ifndef COUNTERSINK_TESTS_REAL_TEXTS_H_
#define COUNTERSINK_TESTS_REAL_TEXTS_H_

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "io.h"
#include "read/scan.h"

namespace real_texts {

// A text as the scanner's input, a character at a time.
struct Text {
  std::string_view text;
  std::size_t next = 0;
  static int get(void* self) {
    auto& t = *static_cast<Text*>(self);
    return t.next < t.text.size() ? static_cast<unsigned char>(t.text[t.next++]) : EOF;
  }
  static bool failed(void*) { return false; }
};

// The value the scanner reads from the whole text, or a NaN where it reads none or stops short.
template <typename Real>
Real scanned(std::string_view text) {
  Text source{text};
  valueio::detail::Input in(&source, Text::get, Text::failed);
  valueio::detail::Line line(in);
  Real value = 0;
  if (!valueio::detail::read_real(line, value) || line.peek() != valueio::detail::Line::kNone) {
    return std::numeric_limits<Real>::quiet_NaN();
  }
  return value;
}

// Compared bit for bit: a zero's sign counts.
template <typename Real>
bool same(Real a, Real b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

inline double c_double(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}
inline float c_float(const std::string& text) {
  return std::strtof(text.c_str(), nullptr);
}

inline bool is_hex(std::string_view text) {
  return text.find_first_of("xX") != std::string_view::npos;
}

// top * 2^exponent rounded to the nearest Real, ties to even, in integers: to Real's bits, and no
// finer than its least subnormal. The rounded significand and its power of two are then exact in
// Real, and ldexp makes an infinity of it only where the rounded value is 2^max_exponent or more.
template <typename Real>
Real rounded_by_integers(std::uint64_t top, long exponent) {
  if (top == 0) return 0;
  constexpr int kDigits = std::numeric_limits<Real>::digits;
  constexpr long kLeast = std::numeric_limits<Real>::min_exponent - kDigits;  // -1074, -149
  const auto length = static_cast<long>(std::bit_width(top));
  const long last =
      std::max(exponent + length - kDigits, kLeast);  // the power of the last bit kept
  if (last <= exponent) return std::ldexp(static_cast<Real>(top), static_cast<int>(exponent));
  const long dropped = last - exponent;
  if (dropped > length) return 0;  // below half the least subnormal
  std::uint64_t kept = dropped == 64 ? 0 : top >> dropped;
  const std::uint64_t rest = top - (dropped == 64 ? 0 : kept << dropped);
  const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
  if (rest > half || (rest == half && kept % 2 == 1)) ++kept;
  return std::ldexp(static_cast<Real>(kept), static_cast<int>(std::min(last, 100000L)));
}

// A hexadecimal text's value as the hardware rounds it, for where glibc's strtod and strtof
// round wrongly: its leading 57 to 60 bits and one more, set when any that follow are not zero
// (rounded to odd, which leaves the rounding to 53 or 24 bits that of the whole number), are
// exact in a long double of 61 bits or more, whose conversion to a double or a float is then the
// one rounding. Where a long double holds fewer (a double, on 32-bit ARM), they are rounded in
// integers instead.
template <typename Real>
Real hex_by_hardware(std::string_view text) {
  const bool negative = text[0] == '-';
  text.remove_prefix(negative ? 3 : 2);
  std::uint64_t top = 0;
  bool sticky = false;
  long scale = 0;  // the power of two of top's last bit
  bool point = false;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != 'p' && text[i] != 'P'; ++i) {
    if (text[i] == '.') {
      point = true;
      continue;
    }
    const char c = static_cast<char>(text[i] | 0x20);
    const int digit = c <= '9' ? c - '0' : c - 'a' + 10;
    if (top >> 56 == 0) {
      top = top << 4 | static_cast<std::uint64_t>(digit);
      if (point) scale -= 4;
    } else {
      sticky = sticky || digit != 0;
      if (!point) scale += 4;
    }
  }
  const long exponent = std::strtol(std::string(text.substr(i + 1)).c_str(), nullptr, 10);
  top = top << 1 | (sticky ? 1 : 0);
  const long power = std::clamp(scale + exponent - 1, -40000L, 40000L);
  Real value;
  if constexpr (LDBL_MANT_DIG >= 61) {
    const long double exact = std::ldexp(static_cast<long double>(top), static_cast<int>(power));
    value = static_cast<Real>(exact);
  } else {
    value = rounded_by_integers<Real>(top, power);
  }
  return negative ? -value : value;
}

// The decimal digits of n * 2^power exactly, and the power of ten of the first, from a big
// integer in base 10^9: n times 2^power, or times 5^-power with the point moved -power places.
inline std::string exact_decimal(std::uint64_t n, int power, int& first_place) {
  constexpr std::uint64_t kBase = 1'000'000'000;
  std::vector<std::uint64_t> limbs;  // least significant first
  for (; n != 0; n /= kBase) limbs.push_back(n % kBase);
  const auto times = [&](std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (std::uint64_t& limb : limbs) {
      const std::uint64_t product = limb * factor + carry;
      limb = product % kBase;
      carry = product / kBase;
    }
    for (; carry != 0; carry /= kBase) limbs.push_back(carry % kBase);
  };
  // 2^29 and 5^12 at a time: a limb times either, and the carry, stay below 2^64.
  for (int left = power; left > 0; left -= 29) times(std::uint64_t{1} << std::min(left, 29));
  for (int left = -power; left > 0; left -= 12) {
    std::uint64_t factor = 1;
    for (int k = 0; k < std::min(left, 12); ++k) factor *= 5;
    times(factor);
  }
  std::string digits = std::to_string(limbs.back());
  for (std::size_t i = limbs.size() - 1; i-- > 0;) {
    const std::string limb = std::to_string(limbs[i]);
    digits += std::string(9 - limb.size(), '0') + limb;
  }
  first_place = static_cast<int>(digits.size()) - 1 + std::min(power, 0);
  return digits;
}

// Half a unit in the last place of x (of a float when `single`), as a power of two; below the
// normal range, half the least subnormal.
inline int half_unit_of(double x, bool single) {
  const int lowest = single ? -150 : -1075;
  return x == 0 ? lowest : std::max(lowest, std::ilogb(x) - (single ? 24 : 53));
}

// "d.ddd" (no trailing zero) and "e+XX", as "%.1200Le" writes them, without the zeros.
inline std::string without_trailing_zeros(std::string mantissa, const std::string& exponent) {
  mantissa.erase(mantissa.find_last_not_of('0') + 1);
  return mantissa + exponent;
}

// halfway() below, worked out in integers: x is a whole number of half units, and the point
// halfway one more, an odd number of at most 55 bits.
inline std::string halfway_by_integers(double x, bool single) {
  const int half_unit = half_unit_of(x, single);
  const auto halves = static_cast<std::uint64_t>(std::ldexp(x, -half_unit)) + 1;
  int place = 0;
  const std::string digits = exact_decimal(halves, half_unit, place);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", place < 0 ? '-' : '+',
                place < 0 ? -place : place);
  return without_trailing_zeros(digits.substr(0, 1) + "." + digits.substr(1), exponent);
}

// The exact decimal expansion of the point halfway between x (not negative) and the next real up
// (the next float when `single`), with no trailing zero; a long double of 61 bits or more holds
// it exactly, and where a long double is shorter it is worked out in integers. DBL_MAX's next is
// 2^1024 here, FLT_MAX's 2^128.
inline std::string halfway(double x, bool single) {
  if constexpr (LDBL_MANT_DIG < 61) {
    return halfway_by_integers(x, single);
  } else {
    const long double mid = static_cast<long double>(x) + std::ldexp(1.0L, half_unit_of(x, single));
    char text[1300];
    std::snprintf(text, sizeof text, "%.1200Le", mid);
    const std::string digits(text);
    const std::size_t e = digits.find('e');
    return without_trailing_zeros(digits.substr(0, e), digits.substr(e));
  }
}

// Texts of finite reals: doubles and floats as printf writes them, halfway points, random digit
// strings of any length, and hexadecimal ones, most near the edges of the range.
class Generator {
 public:
  explicit Generator(std::uint64_t seed) : random_(seed) {}

  std::string next() {
    const std::uint64_t pick = random_() % 16;
    if (pick < 4) return printed(any_double(), pick % 2 ? "%.17g" : "%.25g");
    if (pick < 5) return printed(any_double(), "%a");
    if (pick < 6) return printed(static_cast<double>(any_float()), random_() % 2 ? "%.9g" : "%a");
    if (pick < 7) return halfway_text();
    if (pick < 13) return digit_string();
    return hex_string();
  }

 private:
  std::uint64_t below(std::uint64_t n) { return random_() % n; }
  // The same for a count or a size, whose type is 32 bits wide on a 32-bit target.
  std::size_t below_size(std::size_t n) { return static_cast<std::size_t>(random_() % n); }

  double any_double() {
    double value;
    do {
      std::uint64_t bits = random_();
      if (below(4) == 0) bits &= 0x800fffffffffffff | (below(3) == 0 ? 0 : 0x7fe0000000000000);
      std::memcpy(&value, &bits, sizeof value);
    } while (!std::isfinite(value));
    return value;
  }
  float any_float() {
    float value;
    do {
      std::uint32_t bits = static_cast<std::uint32_t>(random_());
      if (below(4) == 0) bits &= below(2) == 0 ? 0x807fffffu : 0xff7fffffu;
      std::memcpy(&value, &bits, sizeof value);
    } while (!std::isfinite(value));
    return value;
  }

  static std::string printed(double value, const char* format) {
    char text[64];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(text, sizeof text, format, value);
#pragma GCC diagnostic pop
    return text;
  }

  // A halfway point exactly, or a digit changed far down its expansion.
  std::string halfway_text() {
    const bool single = below(2) == 0;
    const double x = single ? std::fabs(static_cast<double>(any_float())) : std::fabs(any_double());
    std::string text = halfway(x, single);
    const std::size_t e = text.find('e');
    switch (below(4)) {
      case 0:  // a little above
        text.insert(e, std::string(below_size(900), '0') + "1");
        break;
      case 1:  // a little below
        text.replace(e - 1, 1, "4" + std::string(below_size(900), '9'));
        break;
      default:
        break;
    }
    return text;
  }

  // The exponent of the first digit: anywhere, or near an edge of the doubles' or floats' range.
  std::int64_t decimal_place() {
    static constexpr int kEdges[] = {308, -308, -324, 38, -38, -45, 0, 22, -22};
    switch (below(8)) {
      case 0:
        return static_cast<std::int64_t>(below(800)) - 400;
      case 1:
        return static_cast<std::int64_t>(below(2'000'000)) - 1'000'000;
      default:
        return kEdges[below(std::size(kEdges))] + static_cast<std::int64_t>(below(7)) - 3;
    }
  }

  std::size_t length() {
    switch (below(8)) {
      case 0:
        return 1 + below_size(120);
      case 1:
        return 1 + below_size(1100);
      default:
        return 1 + below_size(20);
    }
  }

  std::string digits(std::size_t count, const char* alphabet, std::size_t size) {
    std::string text;
    // Runs of the same digit make the near-ties that random digits miss.
    const char run = alphabet[below(size)];
    const std::size_t from = below(2) == 0 ? count : below_size(count + 1);
    for (std::size_t i = 0; i < count; ++i) {
      text.push_back(i >= from && below(50) != 0 ? run : alphabet[below(size)]);
    }
    if (text[0] == '0') text[0] = '1';
    return text;
  }

  std::string sign() {
    return below(4) == 0 ? "-" : "";
  }

  // ddd.ddd, .000ddd or ddd000 and an exponent that puts the first digit at its place.
  std::string digit_string() {
    const std::size_t count = length();
    std::string body = digits(count, "0123456789", 10);
    const std::int64_t place = decimal_place();
    std::int64_t shift = 0;  // the first digit's place in the body, before the exponent
    switch (below(4)) {
      case 0: {
        const std::size_t point = below_size(count + 1);
        if (point > 0 && point < count) body.insert(point, ".");
        shift = static_cast<std::int64_t>(point == 0 ? count : point) - 1;
        break;
      }
      case 1: {
        const std::size_t zeros = below_size(30);
        body = "0." + std::string(zeros, '0') + body;
        shift = -static_cast<std::int64_t>(zeros) - 1;
        break;
      }
      case 2: {
        const std::size_t zeros = below_size(30);
        body += std::string(zeros, '0');
        shift = static_cast<std::int64_t>(count + zeros) - 1;
        break;
      }
      default:
        if (count > 1) body.insert(1, ".");
        break;
    }
    const std::int64_t exponent = place - shift;
    if (exponent == 0 && below(2) == 0) return sign() + body;
    return sign() + body + (below(2) == 0 ? "e" : "E") + std::to_string(exponent);
  }

  std::string hex_string() {
    const std::size_t count = below_size(4) == 0 ? 1 + below_size(45) : 1 + below_size(16);
    std::string body = digits(count, "0123456789abcdefABCDEF", below(2) == 0 ? 16 : 22);
    static constexpr int kEdges[] = {1023, -1022, -1074, 127, -126, -149, 0};
    std::int64_t place = kEdges[below(std::size(kEdges))] + static_cast<std::int64_t>(below(9)) - 4;
    if (below(8) == 0) place = static_cast<std::int64_t>(below(4000)) - 2000;
    std::int64_t shift = 0;  // the first digit's place, in bits
    if (below(3) == 0) {
      body = "0." + body;
      shift = -4;
    } else if (count > 1) {
      body.insert(1, ".");
    }
    return sign() + (below(2) == 0 ? "0x" : "0X") + body + "p" + std::to_string(place - shift);
  }

  std::mt19937_64 random_;
};

}  // namespace real_texts

#endif  // COUNTERSINK_TESTS_REAL_TEXTS_H_
