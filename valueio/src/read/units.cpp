#include "read/units.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <type_traits>

#include "base/bounds.h"
#include "base/decimal_to_real.h"

namespace valueio {
inline namespace v3 {
namespace detail {
namespace {

constexpr int kLength = 1;
constexpr int kAngle = 2;

// The units, each of its quantity and size; an inch is 25.4 mm, 127000 of the least unit, a thou
// 127.
constexpr Unit kSizes[] = {{kLength, 127000},  {kLength, 5000},    {kLength, 50000},
                           {kLength, 5000000}, {kLength, 1524000}, {kLength, 127},
                           {kAngle, 1}};

// Each word and the unit it names, an index into kSizes: held in place, not pointed to, so that
// the table needs no relocation when the program starts.
struct Named {
  char word[kLongestUnitWord + 1];
  unsigned char unit;
};
constexpr Named kUnits[] = {
    {"in", 0},  {"inch", 0},     {"inches", 0}, {"\"", 0},      {"mm", 1},   {"cm", 2},
    {"m", 3},   {"ft", 4},       {"foot", 4},   {"feet", 4},    {"thou", 5}, {"mil", 5},
    {"deg", 6}, {"\xC2\xB0", 6}, {"degree", 6}, {"degrees", 6},
};

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n';
}

constexpr auto kHeld = static_cast<std::size_t>(kMostHeldDigits);

// value * p * 10^shift / q for the units' ratio: p holds no factor 2 or 5, which go to the
// power of ten and q, so that only a multiplication by p (1, 3, 127 or 381, each a divisor of
// 381, as DroppedDigits counts on) is left to be made on the digits, and everything else is a
// division of them from the left.
struct Ratio {
  std::uint64_t p;
  std::uint64_t q;
  std::int64_t shift;
};

Ratio ratio_of(Unit from, Unit to) {
  const std::uint32_t common = std::gcd(from.size, to.size);
  std::uint64_t p = from.size / common;
  std::uint64_t q = to.size / common;
  int twos = 0;
  int fives = 0;
  for (; p % 2 == 0; p /= 2) ++twos;
  for (; p % 5 == 0; p /= 5) ++fives;
  const int tens = std::max(twos, fives);
  for (int i = twos; i < tens; ++i) q *= 2;
  for (int i = fives; i < tens; ++i) q *= 5;
  std::int64_t shift = tens;
  for (; q % 10 == 0; q /= 10) --shift;
  return {p, q, shift};
}

// What follows the integer digits: a proper fraction rest / denominator, its decimal digits
// made one at a time (none when rest is 0), or, where `unknown`, nonzero digits not held.
struct Tail {
  std::uint64_t rest = 0;
  std::uint64_t denominator = 1;
  bool unknown = false;

  // The next digit: floor(10 rest / denominator), the rest left 10 rest mod denominator, with
  // no product wider than the rest (below 10^19, ten times which 64 bits do not hold).
  int next() {
    std::uint64_t sum = 0;
    int digit = 0;
    for (int i = 0; i < 10; ++i) {
      if (sum >= denominator - rest) {
        sum -= denominator - rest;
        ++digit;
      } else {
        sum += rest;
      }
    }
    rest = sum;
    return digit;
  }
};

// The leading significant digits of (the number whose digits are `integer`, the first at
// 10^place, then those of the tail) / q, at most kHeld of them, and whether any nonzero part of
// the exact quotient lies past them: a division from the left, the remainder below q.
struct Quotient {
  char digits[kHeld];
  std::size_t count = 0;
  bool more = false;
  std::int64_t exponent = 0;  // of the first digit
};

void divide(std::string_view integer, std::int64_t place, Tail tail, std::uint64_t q,
            Quotient& out) {
  std::uint64_t remainder = 0;
  for (std::size_t i = 0;; ++i) {
    int digit = 0;
    if (i < integer.size()) {
      digit = integer[i] - '0';
    } else if (tail.unknown) {
      out.more = true;
      return;
    } else if (tail.rest == 0 && remainder == 0) {
      return;
    } else if (tail.rest != 0) {
      digit = tail.next();
    }
    const std::uint64_t partial = remainder * 10 + static_cast<std::uint64_t>(digit);
    const auto quotient = static_cast<char>('0' + partial / q);
    remainder = partial % q;
    if (out.count == 0 && quotient == '0') continue;
    if (out.count == 0) out.exponent = place - static_cast<std::int64_t>(i);
    out.digits[out.count++] = quotient;
    if (out.count == kHeld) {
      const bool integer_rest =
          integer.find_first_not_of('0', std::min(i + 1, integer.size())) != std::string_view::npos;
      out.more = remainder != 0 || integer_rest || tail.rest != 0 || tail.unknown;
      return;
    }
  }
}

// `digits` (of at most `room` - 3 digits) times p, below 1000, into `out`: where the product
// begins in it, its end at out + room.
char* multiplied(std::string_view digits, std::uint64_t p, std::uint64_t carry, char* out,
                 std::size_t room) {
  char* at = out + room;
  for (std::size_t i = digits.size(); i > 0; --i) {
    carry += static_cast<std::uint64_t>(digits[i - 1] - '0') * p;
    *--at = static_cast<char>('0' + carry % 10);
    carry /= 10;
  }
  for (; carry != 0; carry /= 10) *--at = static_cast<char>('0' + carry % 10);
  return at;
}

template <typename Real>
Real rounded(const Quotient& quotient, std::int64_t shift) {
  if (quotient.count == 0) return 0;
  const std::string_view digits(quotient.digits, quotient.count);
  const std::int64_t exponent =
      std::clamp(quotient.exponent + shift, -2 * kFarthestExponent, 2 * kFarthestExponent);
  if constexpr (std::is_same_v<Real, float>) {
    return decimal_to_float(digits, quotient.more, exponent);
  } else {
    return decimal_to_double(digits, quotient.more, exponent);
  }
}

// The exact product's leading digits, and the power of ten they are to be scaled by: the same for
// either type, which only the rounding of them differs in.
struct Scaled {
  Quotient quotient;
  std::int64_t shift;
};

template <typename Real>
Real rounded(const Scaled& scaled) {
  return rounded<Real>(scaled.quotient, scaled.shift);
}

Scaled decimal_in(std::string_view digits, bool more, const DroppedDigits& dropped,
                  std::int64_t place, Unit from, Unit to) {
  const Ratio ratio = ratio_of(from, to);
  digits = digits.substr(0, kHeld);
  constexpr std::size_t kRoom = kHeld + 4;
  char product[kRoom];
  // The dropped digits' carry into the last held one; the rest below it, nonzero where they
  // were, is what the quotient's `more` stands for, as the digits' `more` does in
  // decimal_to_double.
  const std::uint64_t carry = dropped.times_381() / (381 / ratio.p);
  const char* first = multiplied(digits, ratio.p, carry, product, kRoom);
  const std::string_view integer(first, static_cast<std::size_t>(product + kRoom - first));
  Tail tail;
  tail.unknown = more;
  Scaled scaled{{}, ratio.shift};
  divide(integer, place + static_cast<std::int64_t>(integer.size() - digits.size()), tail, ratio.q,
         scaled.quotient);
  return scaled;
}

Scaled fraction_in(std::uint64_t whole, std::uint64_t numerator, std::uint64_t denominator,
                   Unit from, Unit to) {
  const Ratio ratio = ratio_of(from, to);
  // whole + numerator / denominator as an integer and a proper fraction, then times p: the
  // fraction's product as a carry into the integer's and a proper fraction again.
  const std::uint64_t integer = whole + numerator / denominator;
  Tail tail{numerator % denominator, denominator, false};
  std::uint64_t carry = 0;
  std::uint64_t rest = 0;
  for (std::uint64_t i = 0; i < ratio.p; ++i) {
    if (rest >= denominator - tail.rest) {
      rest -= denominator - tail.rest;
      ++carry;
    } else {
      rest += tail.rest;
    }
  }
  tail.rest = rest;
  char written[20];
  char* at = written + sizeof written;
  std::uint64_t left = integer;
  do {
    *--at = static_cast<char>('0' + left % 10);
    left /= 10;
  } while (left != 0);
  const std::string_view integer_digits(at,
                                        static_cast<std::size_t>(written + sizeof written - at));
  constexpr std::size_t kRoom = 32;
  char product[kRoom];
  const char* first = multiplied(integer_digits, ratio.p, carry, product, kRoom);
  const std::string_view digits(first, static_cast<std::size_t>(product + kRoom - first));
  Scaled scaled{{}, ratio.shift};
  divide(digits, static_cast<std::int64_t>(digits.size()) - 1, tail, ratio.q, scaled.quotient);
  return scaled;
}

}  // namespace

Unit unit_named(std::string_view word) {
  if (word.size() > static_cast<std::size_t>(kLongestUnitWord)) return {0, 0};
  for (const Named& named : kUnits) {
    const std::string_view name = named.word;
    if (name.size() == word.size() && std::equal(word.begin(), word.end(), name.begin(),
                                                 [](char a, char b) { return lower(a) == b; })) {
      return kSizes[named.unit];
    }
  }
  return {0, 0};
}

Unit asked_unit(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return unit_named(text);
}

double decimal_in_unit(std::string_view digits, bool more, const DroppedDigits& dropped,
                       std::int64_t place, Unit from, Unit to, double) {
  return rounded<double>(decimal_in(digits, more, dropped, place, from, to));
}

float decimal_in_unit(std::string_view digits, bool more, const DroppedDigits& dropped,
                      std::int64_t place, Unit from, Unit to, float) {
  return rounded<float>(decimal_in(digits, more, dropped, place, from, to));
}

double fraction_in_unit(std::uint64_t whole, std::uint64_t numerator, std::uint64_t denominator,
                        Unit from, Unit to, double) {
  return rounded<double>(fraction_in(whole, numerator, denominator, from, to));
}

float fraction_in_unit(std::uint64_t whole, std::uint64_t numerator, std::uint64_t denominator,
                       Unit from, Unit to, float) {
  return rounded<float>(fraction_in(whole, numerator, denominator, from, to));
}

}  // namespace detail
}  // namespace v3
}  // namespace valueio
