// The exact digit engine against glibc's printf, which rounds the exact binary value ties to
// even: the values where rounding is hardest, random bit patterns at random places, and ties.
#include "digits/digits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "base/powers_of_ten.h"
#include "decimal_text.h"
#include "sweep.h"

namespace {

using testing_digits::fixed_mismatch;
using testing_digits::scientific_mismatch;
using valueio::detail::Decimal;

void expect_decimals(double value, int decimals) {
  Decimal d;
  valueio::detail::exact_decimals(value, decimals, d);
  EXPECT_EQ(fixed_mismatch(value, decimals, d), "")
      << std::hexfloat << value << " to " << decimals << " decimals";
}

void expect_significant(double value, int significant) {
  Decimal d;
  valueio::detail::exact_significant(value, significant, d);
  EXPECT_EQ(scientific_mismatch(value, significant, d), "")
      << std::hexfloat << value << " to " << significant << " digits";
}

// Both signs of zero; the smallest subnormal, the largest one, the smallest normal and the double
// below twice it, whose expansion has the most significant digits there are, 767; the largest
// double; ties; powers of two and ten; 2^53 + 1, which reads as 2^53.
TEST(ExactDigits, HardValuesAtEveryKindOfPlace) {
  const double largest_subnormal = DBL_MIN - DBL_TRUE_MIN;
  const double most_digits = std::nextafter(2 * DBL_MIN, 0.0);
  const double extremes[] = {0.0, DBL_TRUE_MIN, largest_subnormal, DBL_MIN, most_digits, DBL_MAX};
  const double ordinary[] = {1.0,     0.5,       0.1,    1.5,    2.5,    9.5,     0.05,
                             0.125,   9.96,      1e22,   1e23,   1e-5,   1e-300,  1e300,
                             0x1p-60, 0x1p-1022, 0x1p52, 0x1p53, 0x1p64, 0x1p1023};
  const double seventeen_digits[] = {1.0 / 3, 1.2345678901234568e17, 999999999999999.9,
                                     9007199254740993.0};
  const int decimals[] = {0, 1, 2, 6, 17, 25, 400, 1100, 9999};
  const int significant[] = {1, 2, 6, 15, 16, 17, 18, 40, 767, 800, 10000};
  const auto expect_all = [&](double magnitude) {
    for (const double value : {magnitude, -magnitude}) {
      for (const int places : decimals) expect_decimals(value, places);
      for (const int digits : significant) expect_significant(value, digits);
    }
  };
  for (const double value : extremes) expect_all(value);
  for (const double value : ordinary) expect_all(value);
  for (const double value : seventeen_digits) expect_all(value);
}

struct Place {
  double value;
  int places;
};

// Ties and near ties at the place that is kept. The smallest subnormal, 4.94e-324, is below
// half of 10^-323 and comes up to 5e-324; its expansion has 751 digits and ends in 5. 2.5e22
// is 25 and 21 zeros exactly, and the double above it, 2500...04194304, breaks the tie only in
// its last chunk of nine digits.
TEST(ExactDigits, RoundingPlacesThatDecide) {
  const Place decimals[] = {{0.5, 0},     {1.5, 0},      {2.5, 0},      {9.5, 0},
                            {0.6, 0},     {-0.4, 0},     {0.125, 2},    {0.375, 2},
                            {0.05, 1},    {0.45, 1},     {0.999, 2},    {-0.0001, 3},
                            {1e300, 300}, {1e-300, 320}, {5e-324, 323}, {5e-324, 324}};
  for (const auto& row : decimals) expect_decimals(row.value, row.places);
  const double broken_tie = std::nextafter(2.5e22, 1e300);
  const Place significant[] = {{9.96, 2},    {9.95, 2},      {0.125, 2},    {125.0, 2},
                               {135.0, 2},   {999.5, 3},     {1e23, 17},    {1e23, 23},
                               {DBL_MAX, 1}, {5e-324, 1},    {5e-324, 766}, {5e-324, 751},
                               {2.5e22, 1},  {broken_tie, 1}};
  for (const auto& row : significant) expect_significant(row.value, row.places);
}

// Random bit patterns cover every exponent; precisions near the value's own digits make the
// rounding fall among them rather than far past them.
TEST(ExactDigits, RandomDoublesAtRandomPlaces) {
  std::mt19937_64 random(20261223);
  for (int i = 0; i < sweep::count(40000); ++i) {
    double value;
    do {
      const std::uint64_t bits = random();
      std::memcpy(&value, &bits, sizeof value);
    } while (!std::isfinite(value));
    const int order = value == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const auto draw = [&](int most) {
      return static_cast<int>(random() % (static_cast<unsigned>(most) + 1));
    };
    int decimals = 0;
    int significant = 1;
    switch (random() % 8) {  // now and then as long as either goes
      case 0:
      case 1:
      case 2:
        decimals = draw(40);
        significant = 1 + draw(24);
        break;
      case 3:
      case 4:
      case 5:  // about the leading digits
        decimals = std::clamp(draw(20) - order, 0, 9999);
        significant = 1 + draw(20);
        break;
      case 6:
        decimals = draw(1100);
        significant = 1 + draw(800);
        break;
      default:
        decimals = draw(9999);
        significant = 1 + draw(9999);
    }
    expect_decimals(value, decimals);
    expect_significant(value, significant);
  }
}

// How many significant digits the exact expansion of a positive value has.
int expansion_digits(double value) {
  const std::string all = testing_digits::printed("%.*e", 800, value);  // "d.ddd...e-nn"
  const auto last = all.find_last_not_of('0', all.find('e') - 1);
  return last == 0 ? 1 : static_cast<int>(last);  // its digits are all[0] and all[2..last]
}

// An odd multiple of 2^-j has j decimals and its last one is 5: cut one place before its last
// digit, it lies exactly halfway.
TEST(ExactDigits, ExactTiesGoToEven) {
  std::mt19937_64 random(5);
  for (int i = 0; i < sweep::count(3000); ++i) {
    const int j = 1 + static_cast<int>(random() % 1074);
    const auto odd = static_cast<double>((random() >> (11 + random() % 53)) | 1);
    const double value = std::ldexp(odd, -j);
    expect_decimals(value, j - 1);
    expect_decimals(-value, j - 1);
    if (const int digits = expansion_digits(value); digits > 1) {
      expect_significant(value, digits - 1);
    }
    const auto integer = static_cast<double>((random() >> (11 + random() % 50)) / 10 * 10 + 5);
    if (const int digits = expansion_digits(integer); digits > 1) {
      expect_significant(integer, digits - 1);
    }
  }
}

// The entrance, whichever of its paths answers (64 bits, 128 bits where the compiler has them,
// the exact arithmetic), against printf: random values, most of them where the machine shop's
// values lie, to every number of places from where the answer fits 64 bits to well past where
// it fits 128.
TEST(DigitEngine, EveryPathOfTheEntranceAnswersAsPrintfDoes) {
  namespace engine = valueio::detail;
  std::mt19937_64 random(20261225);
  for (int i = 0; i < sweep::count(1500); ++i) {
    double value;
    if (i % 3 == 0) {
      do {
        const std::uint64_t bits = random();
        std::memcpy(&value, &bits, sizeof value);
      } while (!std::isfinite(value));
    } else {
      value =
          std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 121) - 113);
      if (random() % 2 == 0) value = -value;
    }
    for (int places = 0; places <= 45; ++places) {
      Decimal d;
      EXPECT_EQ(fixed_mismatch(value, places,
                               engine::digits_of(engine::round_to_decimals(value, places, d),
                                                 std::signbit(value), d)),
                "")
          << std::hexfloat << value << " to " << places << " decimals";
      EXPECT_EQ(
          scientific_mismatch(value, places + 1,
                              engine::digits_of(engine::round_to_significant(value, places + 1, d),
                                                std::signbit(value), d)),
          "")
          << std::hexfloat << value << " to " << places + 1 << " digits";
    }
  }
}

// A value's decimal exponent, found from the doubles nearest to the powers of ten and a table of
// which of them lie at or above their power, against the exponent of the value's exact digits:
// at each power, just below and just above it.
TEST(ExactDigits, DecimalExponentsAtEveryPowerOfTen) {
  for (int k = -323; k <= 308; ++k) {
    const double power = valueio::detail::power_of_ten(k);
    for (const double value : {std::nextafter(power, 0.0), power, std::nextafter(power, 1e308)}) {
      if (value == 0 || std::isinf(value)) continue;
      Decimal d;
      valueio::detail::exact_significant(value, 800, d);
      EXPECT_EQ(valueio::detail::decimal_exponent(value), d.exponent)
          << std::hexfloat << value << " near 10^" << k;
    }
  }
}

}  // namespace
