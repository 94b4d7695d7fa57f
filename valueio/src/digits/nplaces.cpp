// The fewest decimals that reproduce a real: what nplaces answers, the decimals that a bare real
// text shows, and the fused question of the fast "lf" path, those decimals with the value
// rounded to them, which the binary form gives on the way.
#include <valueio/valueio.h>

#include <algorithm>
#include <cmath>

#include "base/binary.h"
#include "base/decimal_to_real.h"
#include "base/powers_of_ten.h"
#include "base/rounding.h"
#include "compiler.h"
#include "digits/digits.h"

namespace valueio {
inline namespace v3 {
namespace detail {
namespace {

constexpr double kTolerance = 1e-9;

// The fewest decimals for "f" as the binary form tells them, kNotReached where it cannot (the
// definition decides then); and, asked for and found on the way, |value| * 10^decimals rounded to
// an integer, n, which is the engine's integer answer. Without it the engine rounds.
constexpr int kNotReached = -1;
struct FixedCount {
  std::uint64_t n;
  int decimals;
  // Whether n holds the value rounded: 0 or 1 in a word, as a Rounded's form is, which "lf" of
  // bench/run.sh needs (a bool there costs it 3 instructions).
  std::uint32_t rounded;
};

bool is_fixed(Letter letter) {
  return letter == Letter::f || letter == Letter::F;
}

// The definition itself: the value written with `decimals` and the letter, read back in the
// value's precision, within the tolerance. What the short path below falls back to.
template <typename Real>
bool reproduces(Real value, int decimals, Letter letter) {
  const auto wide = static_cast<double>(value);
  Decimal long_form;
  Rounded rounded;
  if (is_fixed(letter)) {
    rounded = round_to_decimals(wide, decimals, long_form);
  } else if (letter == Letter::e || letter == Letter::E) {
    rounded = round_to_significant(wide, decimals + 1, long_form);
  } else {
    rounded = round_to_significant(wide, std::max(decimals, 1), long_form);
  }
  const Decimal& digits = digits_of(rounded, std::signbit(wide), long_form);
  double back = 0;
  if (digits.count != 0) {
    back =
        decimal_to_double(std::string_view(digits.digits, static_cast<std::size_t>(digits.count)),
                          false, digits.exponent);
  }
  if (digits.negative) back = -back;
  // In the value's own precision, as the definition reads it back, where the arithmetic is wider
  // too (x87).
  const Real difference =
      rounded_once(value, static_cast<Real>(back), [](Real a, Real b) { return a - b; });
  return static_cast<double>(std::fabs(difference)) < kTolerance;
}

template <typename Real>
int by_definition(Real value, Letter letter) {
  for (int decimals = 0; decimals <= kMostTriedDecimals; ++decimals) {
    if (reproduces(value, decimals, letter)) return decimals;
  }
  return kMostTriedDecimals + 1;
}

#if VALUEIO_HAS_WIDE
// The zeros at the end of n, written with nine digits (n at most 10^9): 9 for 0 and 10^9.
int trailing_zeros(std::uint64_t n) {
  if (n % 10 != 0) return 0;
  if (n % 1000000000 == 0) return 9;
  if (n % 100000000 == 0) return 8;
  int count = 0;
  if (n % 10000 == 0) count = 4, n /= 10000;
  if (n % 100 == 0) count += 2, n /= 100;
  if (n % 10 == 0) count += 1;
  return count;
}

// Counts near the tolerance, each distance worked out and the unsure ones given to the
// definition: the rare path.
template <typename Real>
int near_tolerance(Real value, std::uint64_t nines, Wide unit, Wide fraction, Wide band) {
  for (int decimals = 0; decimals <= kMostTriedDecimals; ++decimals) {
    const std::uint64_t step = kPowersOfTen[9 - decimals];
    const std::uint64_t below = nines % step;
    const Wide down = below * unit + fraction;
    const Wide up = (step - below) * unit - fraction;
    const Wide distance = std::min(down, up);
    if (distance + band < unit) return decimals;
    if (distance <= unit + band && reproduces(value, decimals, Letter::f)) return decimals;
  }
  return kMostTriedDecimals + 1;
}

// The count from the nine decimals of the value (`nines`) and what lies below them: `fraction`
// units of 2^-s of the ninth place, `unit` being 2^s.
template <typename Real, typename Int>
int from_nines(Real value, std::uint64_t nines, Int unit, Int fraction) {
  // Generous: the read-back's rounding, a float's rounding after it, the tolerance's last bit.
  const Int band = Int{4} * kPowersOfTen[9];
  if (unit > 2 * band) {
    // d decimals pass plainly where the last 9 - d of the nine decimals are all 0 (and the
    // value lies below the next multiple of 10^-9 by more than the band) or all 9 (and it
    // lies above one by more than the band). Near such a multiple, the counts whose distance
    // comes within the band of the tolerance are unsure: T = 0 and q - 2 from just below,
    // T = 1 and q - 1 from just above, T being the last digits and q their power of ten.
    // A last digit of 0 leaves no 9s to count, and one of 9 no 0s.
    if (fraction > band && fraction < unit - band) {
      const int zeros = trailing_zeros(nines);
      return 9 - (zeros > 0 ? zeros : trailing_zeros(nines + 1));  // 9s carry into 0s
    }
    if (fraction >= unit - band) {
      const int all_nines = trailing_zeros(nines + 1);
      if (all_nines > 0) return 9 - all_nines;
      if (std::max(trailing_zeros(nines), trailing_zeros(nines + 2)) == 0) return 9;
    } else {
      const int zeros = trailing_zeros(nines);
      if (zeros > 0) return 9 - zeros;
      if (std::max(trailing_zeros(nines + 1), nines == 0 ? 0 : trailing_zeros(nines - 1)) == 0) {
        return 9;
      }
    }
  }
  return near_tolerance(value, nines, unit, fraction, band);
}

// Fixed notation, from the binary form. |value| * 10^9 = I + F / 2^s exactly (one 64 x 64 ->
// 128-bit product), and d decimals come back within the tolerance when the value lies less
// than one unit of the ninth place from a multiple of 10^-d: when the last 9 - d of the nine
// decimals of I are all 0, or all 9 with F above zero. Reading the text back rounds it once
// more, by up to an ulp of the value: where the distance lies within a few ulps of the
// tolerance, the definition decides.
// |value| * 10^decimals rounded to an integer, from |value| * 10^9 = integer + fraction / unit.
template <typename Int>
std::uint64_t rounded_at(int decimals, std::uint64_t integer, Int unit, Int fraction) {
  const std::uint64_t step = kPowersOfTen[9 - decimals];
  const std::uint64_t n = integer / step;
  const Wide twice_rest = (static_cast<Wide>(integer - n * step) * unit + fraction) << 1;
  const Wide whole = static_cast<Wide>(step) * unit;
  return n + (rounds_up(twice_rest, whole, (n & 1) != 0) ? 1 : 0);
}

// With kRounded, the value rounded to the decimals too.
template <bool kRounded, typename Real, typename Int>
FixedCount from_scaled(Real value, std::uint64_t integer, Int unit, Int fraction) {
  const int decimals = from_nines(value, integer % kPowersOfTen[9], unit, fraction);
  if (!kRounded || decimals > kMostTriedDecimals) return {0, decimals, false};
  return {rounded_at(decimals, integer, unit, fraction), decimals, true};
}
#endif

template <bool kRounded, typename Real>
FixedCount fixed_decimals(Real value) {
  const Binary b = binary_of(value);
  if (b.exponent >= 0) return {0, 0, false};  // an integer: "%.0f" writes it exactly
  const int s = -b.exponent;
  if (s < 64 && (b.significand & ((std::uint64_t{1} << s) - 1)) == 0) {
    return {b.significand >> s, 0, true};
  }
  if (s >= 98) return {0, 0, true};  // below 2^-45: "0" lies within the tolerance
  // From 2^34 up, nine decimals no longer fit beside the integer part in 64 bits.
  if (!(std::fabs(value) < static_cast<Real>(17179869184.0))) return {0, kNotReached, false};
#if !VALUEIO_HAS_WIDE
  return {0, kNotReached, false};
#else
  const Wide scaled = static_cast<Wide>(b.significand) * kPowersOfTen[9];
  if (s < 64) {  // the usual case, from 2^-11 up: the unit and the fraction fit 64 bits
    const auto low = static_cast<std::uint64_t>(scaled);
    const std::uint64_t unit = std::uint64_t{1} << s;
    return from_scaled<kRounded>(value,
                                 low >> s | static_cast<std::uint64_t>(scaled >> 64) << (64 - s),
                                 unit, low & (unit - 1));
  }
  const Wide unit = Wide{1} << s;
  return from_scaled<kRounded>(value, static_cast<std::uint64_t>(scaled >> s), unit,
                               scaled & (unit - 1));
#endif
}

// Every real, each way: where the usual path below does not reach. Out of line for bench/run.sh's
// nplaces (21 instructions more in line).
template <typename Real>
VALUEIO_NOINLINE int fewest_decimals_of(Real value, Letter letter) {
  // "inf" and "nan" never come back within.
  if (!std::isfinite(value)) return kMostTriedDecimals + 1;
  if (value == 0) return 0;
  if (is_fixed(letter)) {
    const int decimals = fixed_decimals<false>(value).decimals;
    if (decimals != kNotReached) return decimals;
  }
  return by_definition(value, letter);
}

// Out of line for bench/run.sh's "lf" (13 instructions more in line).
template <typename Real>
VALUEIO_NOINLINE Rounded fewest_fixed_of(Real value, Decimal& long_form) {
  if (!std::isfinite(value))
    return {0, kMostTriedDecimals + 1, Rounded::Form::integer};  // never shown
  // Zero comes back from here too: it lies below 2^-45.
  const FixedCount fixed = fixed_decimals<true>(value);
  if (fixed.rounded) return {fixed.n, fixed.decimals, Rounded::Form::integer};
  const int decimals =
      fixed.decimals != kNotReached ? fixed.decimals : fewest_decimals_of(value, Letter::f);
  return round_to_decimals(static_cast<double>(value), decimals, long_form);
}

#if VALUEIO_HAS_WIDE
// n with the zeros at its end divided out, n at most 10^8, and how many there were, at most 8.
// A 10^k divides n when rotr(n * 5^-k, k) comes out at most (2^32 - 1) / 10^k, the rotated
// product being the quotient then (5^-k being 5^k's inverse modulo 2^32). Halving the count
// each time, 4, 2 and 1 take up to 7 zeros; a last 1 takes the eighth of 10^8, and the zeros of
// 0 up to 8.
struct Stripped {
  std::uint32_t n;
  int zeros;
};
template <int kZeros, std::uint32_t kInverse, std::uint32_t kMost>
void strip_zeros(Stripped& stripped) {
  const std::uint32_t product = stripped.n * kInverse;
  const std::uint32_t quotient = product >> kZeros | product << (32 - kZeros);
  const bool divides = quotient <= kMost;
  stripped.n = divides ? quotient : stripped.n;
  stripped.zeros += divides ? kZeros : 0;
}
Stripped stripped_of_zeros(std::uint32_t n) {
  Stripped stripped{n, 0};
  strip_zeros<4, 0x3afb7e91u, 429496>(stripped);
  strip_zeros<2, 0xc28f5c29u, 42949672>(stripped);
  strip_zeros<1, 0xcccccccdu, 429496729>(stripped);
  strip_zeros<1, 0xcccccccdu, 429496729>(stripped);
  return stripped;
}

// What the usual path leaves to the general one.
constexpr FixedCount kNotUsual = {0, kNotReached, false};

// The usual double, a fraction from 2^-11 up to 2^20, with the tests of fixed_decimals and
// from_nines folded into few: one on the biased exponent (2^s being the unit of the last bit,
// 1 <= s <= 63, leaves out zero, the subnormals, the infinities and NaN, the integers from
// 2^53 up and the smallest fractions), one for an integer, one for s >= 33 (where the unit
// passes twice the band). The fraction's bits, aligned to the top of 64, times 10^8 give the
// first eight decimals in the high word, and the low word times 10 the ninth and what lies
// below it, `below`, in units of 2^-64 of the ninth place, against the band in the same units:
// the same counts as from_nines, its unsure ones (and everything else) left to the general
// path. With kRounded, |value| * 10^decimals rounded to an integer too, as rounded_at rounds it.
template <bool kRounded>
FixedCount usual_fixed(double value) {
  const auto bits = same_bits<std::uint64_t>(value);
  const auto biased = static_cast<std::uint32_t>(bits >> 52) & 0x7ffu;
  if (biased - 1012u > 62u) return kNotUsual;
  const std::uint32_t s = 1075u - biased;
  const std::uint64_t significand = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1}
                                                                                  << 52;
  const std::uint64_t fraction = significand << (64 - s);
  const std::uint64_t whole = significand >> s;
  if (fraction == 0) return {whole, 0, true};  // "%.0f" writes it exactly
  if (s < 33) return kNotUsual;
  // The first eight decimals and the ninth apart, in two products.
  const Wide first = static_cast<Wide>(fraction) * kPowersOfTen[8];
  const auto eight = static_cast<std::uint32_t>(first >> 64);
  const Wide second = static_cast<Wide>(static_cast<std::uint64_t>(first)) * 10;
  const auto last = static_cast<std::uint32_t>(second >> 64);
  const auto below = static_cast<std::uint64_t>(second);
  const std::uint64_t band = std::uint64_t{4} * kPowersOfTen[9] << (64 - s);
  const bool just_above = below <= band;  // a multiple of 10^-9 just below the value
  const bool just_below = below >= 0 - band;
  if (last - 1 < 8) {  // neither 9s nor 0s to count: 9 decimals, unless near the tolerance
    if (just_below ? last == 8 : just_above && last == 1) return kNotUsual;
    if (!kRounded) return {0, 9, false};
    const std::uint64_t n = whole * kPowersOfTen[9] + eight * std::uint64_t{10} + last;
    return {n + (rounds_up(below, std::uint64_t{1} << 63, (n & 1) != 0) ? 1 : 0), 9, true};
  }
  // 9s carry into 0s; a last 9 from just above, or a last 0 from just below, is unsure. The
  // nine decimals end in 0 now, and the eight before it are what is stripped.
  if (last == 9 ? just_above : just_below) return kNotUsual;
  const Stripped kept = stripped_of_zeros(eight + (last == 9 ? 1 : 0));
  const int decimals = 8 - kept.zeros;
  if (!kRounded) return {0, decimals, false};
  return {whole * kPowersOfTen[static_cast<std::size_t>(decimals)] + kept.n, decimals, true};
}
#endif

// The usual path, then the rest.
int fewest_decimals_in_line(double value, Letter letter) {
#if VALUEIO_HAS_WIDE
  if (is_fixed(letter)) {
    const int decimals = usual_fixed<false>(value).decimals;
    if (decimals != kNotReached) return decimals;
  }
#endif
  return fewest_decimals_of(value, letter);
}

}  // namespace

int fewest_decimals(double value, Letter letter) {
  return fewest_decimals_in_line(value, letter);
}

int fewest_decimals(float value, Letter letter) {
  return fewest_decimals_of(value, letter);
}

Rounded fewest_fixed(double value, Decimal& long_form) {
#if VALUEIO_HAS_WIDE
  const FixedCount usual = usual_fixed<true>(value);
  if (usual.rounded) return {usual.n, usual.decimals, Rounded::Form::integer};
#endif
  return fewest_fixed_of(value, long_form);
}

Rounded fewest_fixed(float value, Decimal& long_form) {
  return fewest_fixed_of(value, long_form);
}

}  // namespace detail

namespace exported {

int nplaces_of(double value, detail::Letter letter) {
  return detail::fewest_decimals_in_line(value, letter);
}

int nplaces_of(float value, detail::Letter letter) {
  return detail::fewest_decimals(value, letter);
}

}  // namespace exported

int nplaces(double value, std::string_view format) {
  return exported::nplaces_of(value, detail::conversion_letter(format));
}

int nplaces(float value, std::string_view format) {
  return exported::nplaces_of(value, detail::conversion_letter(format));
}

}  // namespace v3
}  // namespace valueio
