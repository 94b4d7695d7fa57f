// vin's reading of an answer line against sscanf with the kind's conversion, in the "C"
// locale, for every type; beyond 64 bits an integer keeps its low bits where sscanf saturates,
// the numbers vpr shows in thousands or in engineering notation are read back whole, and a real
// is read as a fraction ("5/8", "1 1/4", "1-1/4"), against its exact value.
#include <valueio/valueio.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"

namespace {

using fuzz::require;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The text that sscanf reads as vin reads `answer`. After the blanks and the sign that sscanf
// skips, vin reads on where sscanf stops in two forms vpr shows numbers in: for kinds 4 to 9,
// one to three digits not led by 0 and one or more groups of a comma and exactly three digits,
// with neither a digit nor a comma after the last (and for a real its "." and fraction digits
// then, but no exponent); and for kinds 8 and 9 (`real`), a decimal number without an exponent,
// then " E", an optional "-" and a digit. The same number without its commas, or with "e" in
// place of " E", is what sscanf reads as vin reads the form; for a real, a comma after the whole
// digits that is no group is read as a point; any other answer sscanf reads as vin does, the
// first comma ending the number, the blank before an "E" too; but for a real, a fraction, read
// whole where sscanf stops at its "/", blank or "-": its value is worked out exactly instead
// (fraction_of and nearest below).
std::string as_sscanf_reads(const std::string& answer, bool real) {
  std::size_t start = answer.find_first_not_of(" \t\v\f\r");
  if (start == std::string::npos) return answer;
  if (answer[start] == '+' || answer[start] == '-') ++start;
  auto digits_from = [&answer](std::size_t at) {
    while (at < answer.size() && is_digit(answer[at])) ++at;
    return at;
  };
  const std::size_t lead = digits_from(start);
  if (lead - start >= 1 && lead - start <= 3 && answer[start] != '0' && lead < answer.size() &&
      answer[lead] == ',') {
    std::string joined = answer.substr(0, lead);
    std::size_t at = lead;
    bool groups = true;
    while (groups && at < answer.size() && answer[at] == ',') {
      const std::size_t end = digits_from(at + 1);
      groups = end - (at + 1) == 3;
      joined.append(answer, at + 1, 3);
      at = end;
    }
    if (groups) {
      if (real && at < answer.size() && answer[at] == '.') {
        joined.append(answer, at, digits_from(at + 1) - at);
      }
      return joined;
    }
  }
  if (real) {
    // A comma that is not thousands (above) is the decimal mark, where a digit follows it and
    // neither a comma nor a point follows the digits after it: sscanf reads the number with a
    // point in its place, engineering notation after it included.
    std::string text = answer;
    const std::size_t comma = digits_from(start);
    if (comma > start && comma < text.size() && text[comma] == ',') {
      const std::size_t end = digits_from(comma + 1);
      if (end > comma + 1 && (end == text.size() || (text[end] != ',' && text[end] != '.'))) {
        text[comma] = '.';
      }
    }
    std::size_t end = digits_from(start);
    if (end < text.size() && text[end] == '.') end = digits_from(end + 1);
    const bool number = end > start && text.compare(start, end - start, ".") != 0;
    std::size_t at = end + 2;
    if (at < text.size() && text[at] == '-') ++at;
    if (number && text.compare(end, 2, " E") == 0 && at < text.size() && is_digit(text[at])) {
      return text.substr(0, end) + "e" + text.substr(end + 2);
    }
    return text;
  }
  return answer;
}

// A fraction as vin reads one for a real: after the blanks and the sign, digits, "/" and digits
// (a simple fraction), or digits, one blank or "-" and a simple fraction whose numerator is below
// its denominator (a mixed number); each part of at most 19 digits past its leading zeros, the
// denominator not zero, and after it none of ".", "/", ",", "e" and "E".
struct Fraction {
  bool negative = false;
  std::uint64_t whole = 0;
  std::uint64_t numerator = 0;
  std::uint64_t denominator = 0;
};

bool fraction_of(const std::string& answer, Fraction& fraction) {
  std::size_t at = answer.find_first_not_of(" \t\v\f\r");
  if (at == std::string::npos) return false;
  fraction.negative = answer[at] == '-';
  if (answer[at] == '+' || answer[at] == '-') ++at;
  auto part = [&answer, &at](std::uint64_t& value) {
    const std::size_t start = at;
    while (at < answer.size() && is_digit(answer[at])) ++at;
    const std::size_t first = std::min(answer.find_first_not_of('0', start), at);
    if (at == start || at - first > 19) return false;
    value = 0;
    for (std::size_t i = first; i < at; ++i) {
      value = value * 10 + static_cast<std::uint64_t>(answer[i] - '0');
    }
    return true;
  };
  std::uint64_t first = 0;
  if (!part(first)) return false;
  fraction.numerator = first;
  const bool mixed = at < answer.size() && (answer[at] == ' ' || answer[at] == '-');
  if (mixed) {
    ++at;
    fraction.whole = first;
    if (!part(fraction.numerator)) return false;
  }
  if (at == answer.size() || answer[at] != '/') return false;
  ++at;
  if (!part(fraction.denominator) || fraction.denominator == 0) return false;
  if (mixed && fraction.numerator >= fraction.denominator) return false;
  return at == answer.size() || std::string_view("./,eE").find(answer[at]) == std::string::npos;
}

// Integers of any size, 32 bits to a limb, the lowest first: enough to compare a fraction with a
// binary number exactly.
using Big = std::vector<std::uint64_t>;

Big big(std::uint64_t n) {
  return {n & 0xffffffff, n >> 32};
}

Big times(const Big& a, std::uint64_t m) {
  Big product(a.size() + 2, 0);
  // Each of m's two halves times each limb of a, carried limb by limb.
  const std::uint64_t halves[2] = {m & 0xffffffff, m >> 32};
  for (std::size_t h = 0; h < 2; ++h) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      const std::uint64_t t = a[i] * halves[h] + product[i + h] + carry;
      product[i + h] = t & 0xffffffff;
      carry = t >> 32;
    }
    for (std::size_t i = a.size() + h; carry != 0; ++i) {
      const std::uint64_t t = product[i] + carry;
      product[i] = t & 0xffffffff;
      carry = t >> 32;
    }
  }
  return product;
}

Big plus(Big a, const Big& b) {
  a.resize(std::max(a.size(), b.size()) + 1, 0);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::uint64_t t = a[i] + (i < b.size() ? b[i] : 0) + carry;
    a[i] = t & 0xffffffff;
    carry = t >> 32;
  }
  return a;
}

Big shifted(const Big& a, int bits) {
  Big b(a.size() + static_cast<std::size_t>(bits / 32) + 1, 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::uint64_t t = a[i] << (bits % 32);
    b[i + static_cast<std::size_t>(bits / 32)] |= t & 0xffffffff;
    b[i + static_cast<std::size_t>(bits / 32) + 1] |= t >> 32;
  }
  return b;
}

int compare(const Big& a, const Big& b) {
  for (std::size_t i = std::max(a.size(), b.size()); i-- > 0;) {
    const std::uint64_t x = i < a.size() ? a[i] : 0;
    const std::uint64_t y = i < b.size() ? b[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// The fraction rounded to a Real, ties to even: from a near value, the neighbour it lies nearer
// to, for as long as there is one, each midpoint compared with the exact quotient in integers.
template <typename Real>
Real nearest(const Fraction& f) {
  const Big n = plus(times(big(f.whole), f.denominator), big(f.numerator));
  if (compare(n, big(0)) == 0) return f.negative ? -Real{0} : Real{0};
  // The quotient against a * 2^b.
  auto against = [&](std::uint64_t a, int b) {
    return compare(shifted(n, std::max(0, -b)),
                   shifted(times(big(a), f.denominator), std::max(0, b)));
  };
  constexpr int kWidth = std::numeric_limits<Real>::digits;
  const long double near =
      static_cast<long double>(f.whole) +
      static_cast<long double>(f.numerator) / static_cast<long double>(f.denominator);
  Real value = static_cast<Real>(near);
  for (;;) {
    int e = 0;
    const Real m = std::frexp(value, &e);
    const auto a = static_cast<std::uint64_t>(std::ldexp(m, kWidth));
    const int b = e - kWidth;
    const bool odd = (a & 1) != 0;
    const int above = against(2 * a + 1, b - 1);
    const bool power = a == std::uint64_t{1} << (kWidth - 1);
    const int below = power ? against(4 * a - 1, b - 2) : against(2 * a - 1, b - 1);
    if (above > 0 || (above == 0 && odd)) {
      value = std::nextafter(value, std::numeric_limits<Real>::infinity());
    } else if (below < 0 || (below == 0 && odd)) {
      value = std::nextafter(value, Real{0});
    } else {
      return f.negative ? -value : value;
    }
  }
}

// The fraction's value as a text that sscanf reads exactly: hexadecimal, every bit in it.
template <typename Real>
std::string exact_text(const Fraction& fraction) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", static_cast<double>(nearest<Real>(fraction)));
  return text;
}

// vin of `answer` against sscanf of `oracle`, the same number as sscanf reads it.
template <typename T>
void check(const std::string& answer, const char* format, const char* conversion,
           const std::string& oracle) {
  const T fallback{5};
  T want = fallback;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  if (std::sscanf(oracle.c_str(), conversion, &want) != 1) want = fallback;
#pragma GCC diagnostic pop
  T got{};
  std::istringstream in(answer + "\n");
  std::ostringstream out;
  valueio::vin("Q", got, valueio::runtime(format), 5.0, "", in, out);
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(want)) return require(std::isnan(got), "vin reads a NaN as sscanf does");
    // This C library misrounds some hexadecimal subnormals (its bug 30220), where vin's own
    // reading is right (tests/valueio/internal/read_real_test.cpp holds those to exact values): not
    // an oracle.
    const bool hex =
        answer.find("0x") != std::string::npos || answer.find("0X") != std::string::npos;
    constexpr T smallest_normal = std::numeric_limits<T>::min();
    if (hex && (std::fabs(want) <= smallest_normal || std::fabs(got) <= smallest_normal)) return;
  }
  if (std::memcmp(&got, &want, sizeof got) != 0) {
    std::fprintf(stderr, "%s of [%s]: vin %g, sscanf %g\n", conversion, answer.c_str(),
                 static_cast<double>(got), static_cast<double>(want));
  }
  require(std::memcmp(&got, &want, sizeof got) == 0, "vin reads as sscanf does");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string answer(reinterpret_cast<const char*>(data), size);
  answer = answer.substr(0, answer.find('\n'));
  answer = answer.substr(0, answer.find('\0'));  // sscanf's text ends there, as vin's does
  Fraction fraction;
  if (fraction_of(answer, fraction)) {
    check<double>(answer, "lf", "%lf", exact_text<double>(fraction));
    check<float>(answer, "f", "%f", exact_text<float>(fraction));
  } else {
    const std::string real = as_sscanf_reads(answer, true);
    check<double>(answer, "lf", "%lf", real);
    check<float>(answer, "f", "%f", real);
  }
  check<char>(answer, "c", "%c", answer);
  auto in_range = [](const std::string& text) {
    errno = 0;
    std::strtoll(text.c_str(), nullptr, 10);
    return errno != ERANGE;
  };
  if (in_range(answer)) {
    // Kinds 2 and 3 show no thousands, nor read them.
    check<std::int16_t>(answer, "hd", "%hd", answer);
    check<std::uint16_t>(answer, "hu", "%hu", answer);
  }
  const std::string integer = as_sscanf_reads(answer, false);
  if (in_range(integer)) {
    check<std::int16_t>(answer, "d", "%hd", integer);
    check<std::uint16_t>(answer, "u", "%hu", integer);
    check<std::int32_t>(answer, "ld", "%d", integer);
    check<std::uint32_t>(answer, "lu", "%u", integer);
  }
  return 0;
}
