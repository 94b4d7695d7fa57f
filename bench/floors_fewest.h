// The floors of the bare real rows, "lf" and "le": the fewest decimals, 0 to 9, with which the
// value written with "%.*f" and read back comes within 1e-9 of itself (10 when none does), the
// value written with them and grouped; "le" the same of an engineering mantissa, then " E" and
// its exponent. The common values take one 64 x 64 -> 128-bit product; the rest ask snprintf
// and strtod the question as it is put, which the floor does not race.
#ifndef BENCH_FLOORS_FEWEST_H_
#define BENCH_FLOORS_FEWEST_H_

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "floors.h"

namespace floors {

inline constexpr std::uint64_t kTens[] = {1,         10,         100,         1000,
                                          10000,     100000,     1000000,     10000000,
                                          100000000, 1000000000, 10000000000, 100000000000};

// A printf text of a real ("-1234.5", "inf"), grouped, to end at `end`.
inline char* grouped_text(const char* text, std::size_t size, char* end) {
  const char* point = static_cast<const char*>(std::memchr(text, '.', size));
  const char* stop = point != nullptr ? point : text + size;
  char* at = end - static_cast<std::size_t>(text + size - stop);
  std::memcpy(at, stop, static_cast<std::size_t>(text + size - stop));
  const bool negative = text[0] == '-';
  const char* digits = text + (negative ? 1 : 0);
  if (digits == stop || *digits < '0' || *digits > '9') {  // inf, nan
    at = end - size;
    return static_cast<char*>(std::memcpy(at, text, size));
  }
  const auto count = static_cast<std::size_t>(stop - digits);
  for (std::size_t i = count; i > 0; --i) {
    if ((count - i) % 3 == 0 && i != count) *--at = ',';
    *--at = digits[i - 1];
  }
  if (negative) *--at = '-';
  return at;
}

// Rounded to a double now, where the arithmetic is wider (x87), as each step of the question is.
// (A product may still round twice there, to 64 bits and then to 53; no value of the test's
// rounds differently so, and the floors race only on x86-64.)
inline double stored(double x) {
  const volatile double kept = x;
  return kept;
}

// The question as it is put: each count of decimals written and read back in turn.
inline char* asked_lf(double value, char* end) {
  char text[kRoom];
  int size = 0;
  for (int decimals = 0; decimals <= 10; ++decimals) {
    size = std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (decimals == 10) break;
    if (std::fabs(stored(value - std::strtod(text, nullptr))) < 1e-9) break;
  }
  return grouped_text(text, static_cast<std::size_t>(size), end);
}

// n / 10^decimals with its decimals after a point, grouped, to end at `end`.
inline char* fixed_before(std::uint64_t n, unsigned decimals, char* end) {
  if (decimals == 0) return grouped_before(n, end);
  std::uint64_t fraction = n % kTens[decimals];
  char* at = end;
  for (unsigned left = decimals; left > 0;) {
    if (left >= 3) {
      at -= 3;
      std::memcpy(at - 1, &kGroups[4 * static_cast<std::size_t>(fraction % 1000)], 4);
      fraction /= 1000;
      left -= 3;
    } else {
      at -= left;
      std::memcpy(at, &kGroups[4 * static_cast<std::size_t>(fraction) + 4 - left], left);
      left = 0;
    }
  }
  *--at = '.';
  return grouped_before(n / kTens[decimals], at);
}

// The zeros at the end of n, at most 10^8, divided out: how many (8 for 0). A 10^k divides n
// where n times the inverse of 5^k modulo 2^32, rotated right by k, is at most (2^32 - 1) / 10^k,
// and that is then the quotient.
inline unsigned strip_zeros(std::uint32_t& n) {
  unsigned zeros = 0;
  const auto step = [&](unsigned k, std::uint32_t inverse, std::uint32_t most) {
    const std::uint32_t product = n * inverse;
    const std::uint32_t quotient = product >> k | product << (32 - k);
    if (quotient <= most) n = quotient, zeros += k;
  };
  step(4, 0x3afb7e91, 429496);
  step(2, 0xc28f5c29, 42949672);
  step(1, 0xcccccccd, 429496729);
  step(1, 0xcccccccd, 429496729);
  return zeros;
}

// "lf": "-12,345.678". From 2^-11 to 2^20, |value| * 10^9 = I + F exactly, F below 1 and in
// 64-bit units, and d decimals come back within 1e-9 where the value lies within one unit of the
// ninth place of a multiple of 10^-d: where the last 9 - d digits of I are all 0, or all 9 with
// F above zero; 9 decimals where the last digit is neither. Within a few ulps of a unit, where
// reading back may decide, the question is asked. Integers to 2^64 are written as they are.
inline char* lf(double value, char* end) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = bits >> 63 != 0;
  const auto biased = static_cast<int>(bits >> 52 & 0x7ff);
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
  const int s = 1075 - biased;
  char* at = nullptr;
  if (biased != 0 && s <= 0 && s >= -11) {
    at = grouped_before(m << -s, end);
  } else if (s > 0 && s < 64 && (m & ((std::uint64_t{1} << s) - 1)) == 0) {
    at = grouped_before(m >> s, end);
  } else if (biased == 0 && m == std::uint64_t{1} << 52) {
    *--end = '0';  // zero
    at = end;
  } else {
#ifdef __SIZEOF_INT128__
    __extension__ using Wide = unsigned __int128;
    if (s < 33 || s > 63) return asked_lf(value, end);  // ulps near the tolerance; subnormal
    // The fraction's bits at the top of 64 times 10^8: the first eight decimals; what is left
    // times 10: the ninth and what lies below it, in units of 2^-64 of the ninth place.
    const std::uint64_t whole = m >> s;
    const Wide first = static_cast<Wide>(m << (64 - s)) * 100000000;
    const auto eight = static_cast<std::uint32_t>(first >> 64);
    const Wide second = static_cast<Wide>(static_cast<std::uint64_t>(first)) * 10;
    const auto last = static_cast<std::uint32_t>(second >> 64);
    const auto below = static_cast<std::uint64_t>(second);
    const std::uint64_t band = std::uint64_t{4000000000} << (64 - s);  // 4 ulps
    const bool just_above = below <= band;
    const bool just_below = below >= 0 - band;
    if (last >= 1 && last <= 8) {
      if (just_below ? last == 8 : just_above && last == 1) return asked_lf(value, end);
      const std::uint64_t n = whole * 1000000000 + eight * std::uint64_t{10} + last;
      const std::uint64_t half = std::uint64_t{1} << 63;
      at = fixed_before(n + (below > half || (below == half && (n & 1) != 0)), 9, end);
    } else {
      if (last == 9 ? just_above : just_below) return asked_lf(value, end);
      std::uint32_t kept = eight + (last == 9 ? 1 : 0);  // 9s carry into 0s
      const unsigned decimals = 8 - strip_zeros(kept);
      at = fixed_before(whole * kTens[decimals] + kept, decimals, end);
    }
#else
    return asked_lf(value, end);
#endif
  }
  if (negative) *--at = '-';
  return at;
}

// The double nearest 10^k, as strtod reads it.
inline double power_of_ten(int k) {
  char text[16];
  std::snprintf(text, sizeof text, "1e%d", k);
  return std::strtod(text, nullptr);
}

inline constexpr double kNearTens[] = {
    1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11,
    1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1,     1e1,
    1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,
    1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22};

// " E-6": the exponent's text, " E-324" at most, in `to`; returns its size.
inline std::size_t exponent_text(int e, char* to) {
  std::memcpy(to, " E-", 3);
  std::size_t size = e < 0 ? 3 : 2;
  const auto magnitude = static_cast<unsigned>(e < 0 ? -e : e);
  if (magnitude >= 100) to[size++] = static_cast<char>('0' + magnitude / 100);
  if (magnitude >= 10) to[size++] = static_cast<char>('0' + magnitude / 10 % 10);
  to[size++] = static_cast<char>('0' + magnitude % 10);
  return size;
}

// "le": "-12.345678 E3": the magnitude's decimal exponent, the mantissa a * 10^-e (the double
// nearest 10^-e; beyond 10^308 by 10^300 first), times 10 until the exponent is a multiple of 3
// and the mantissa at least 1, then shown as "lf" shows it, and a mantissa that rounds to 1000
// as 1 of the next exponent.
inline char* le(double value, char* end) {
  if (value == 0) {
    end -= 4;
    std::memcpy(end, "0 E0", 4);
    return end;
  }
  if (!std::isfinite(value)) return lf(value, end);
  const double a = std::fabs(value);
  // floor(log10(a)) from the binary exponent, exact for every exponent a double has, then one
  // comparison; below 1, a power that rounded down would pass for 10^k itself: asked instead.
  const int binary = static_cast<int>(std::bit_cast<std::uint64_t>(a) >> 52) - 1023;
  int e = (binary * 315653) >> 20;
  if (binary >= -70 && binary <= 72 && (e >= -1 || a != kNearTens[23 + e])) {
    if (a >= kNearTens[23 + e]) ++e;
  } else {
    // The exponent of 26 digits: a double lies too far from a power of ten for them to carry.
    char text[40];
    std::snprintf(text, sizeof text, "%.25e", a);
    e = std::atoi(std::strchr(text, 'e') + 1);
  }
  double mantissa;
  if (e >= -22 && e <= 22) {
    mantissa = stored(a * kNearTens[22 - e]);
  } else {
    mantissa = -e > 308 ? stored(stored(a * 1e300) * power_of_ten(-e - 300))
                        : stored(a * power_of_ten(-e));
  }
  while (e % 3 != 0 || mantissa < 1) {
    mantissa = stored(10 * mantissa);
    --e;
  }
  if (value < 0) mantissa = -mantissa;
  char exponent[8];
  std::size_t size = exponent_text(e, exponent);
  char* at = lf(mantissa, end - size);
  if (std::memcmp(at + (value < 0), "1,000", 5) == 0 && end - size - at == 5 + (value < 0)) {
    size = exponent_text(e + 3, exponent);
    at = lf(stored(mantissa / 1000), end - size);
  }
  std::memcpy(end - size, exponent, size);
  return at;
}

}  // namespace floors

#endif  // BENCH_FLOORS_FEWEST_H_
