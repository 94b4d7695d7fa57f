// Reals as the scanner reads them, rounded as glibc's strtod and strtof round them: the cases
// where a reader goes wrong first, then a sample of random texts.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/decimal_to_real.h"
#include "read/fraction_to_real.h"
#include "read/hex_to_real.h"
#include "read/units.h"
#include "real_texts.h"
#include "sweep.h"

namespace {

using real_texts::c_double;
using real_texts::c_float;
using real_texts::same;
using real_texts::scanned;

std::string repeated(const char* text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// Read as a double and as a float, bit for bit as the C library reads it.
void expect_as_c_reads(const std::string& text) {
  SCOPED_TRACE(text.size() > 120 ? text.substr(0, 60) + "..." + text.substr(text.size() - 60)
                                 : text);
  const double d = scanned<double>(text);
  EXPECT_TRUE(same(d, c_double(text))) << d << " (" << std::hexfloat << d << ")";
  const float f = scanned<float>(text);
  EXPECT_TRUE(same(f, c_float(text))) << f << " (" << std::hexfloat << f << ")";
}

struct TextRow {
  int line;
  const char* text;
};

TEST(ReadReal, HardCasesAsTheCLibraryReadsThem) {
  const TextRow rows[] = {
      // Ties between doubles go to the even one, a digit beyond a tie away from it.
      {__LINE__, "9007199254740993"},
      {__LINE__, "9007199254740995"},
      {__LINE__, "9007199254740993.000000000000000000000000000001"},
      {__LINE__, "1.00000000000000011102230246251565404236316680908203124999"},
      {__LINE__, "1e23"},
      // Clinger's fast path rounds its one product or quotient once: rounded twice, to 64 bits
      // and then to 53 (x87), these miss.
      {__LINE__, "7328569107221588e11"},
      {__LINE__, "3074595386663710e-9"},
      {__LINE__, "0.1"},
      {__LINE__, "-2.5"},
      // Ties between floats; and a float rounded from the decimal, not from the double nearest
      // it, which here is itself a tie between floats.
      {__LINE__, "16777217"},
      {__LINE__, "16777219"},
      {__LINE__, "1.000000059604644775390625"},
      {__LINE__, "1.00000005960464477539062500000000001"},
      {__LINE__, "8.589973e9"},
      // Around the least normal double, among the subnormals, and below the least of them.
      {__LINE__, "2.2250738585072011e-308"},
      {__LINE__, "2.2250738585072012e-308"},
      {__LINE__, "2.225073858507201136057409796709131975934819546351645648e-308"},
      {__LINE__, "4.9406564584124654e-324"},
      {__LINE__, "3e-324"},
      {__LINE__, "2.4703282292062328e-324"},
      {__LINE__, "2.4703282292062327e-324"},
      {__LINE__, "1e-324"},
      {__LINE__, "-1e-400"},
      // The largest double and its rounding boundary.
      {__LINE__, "1.7976931348623157e308"},
      {__LINE__, "1.7976931348623158e308"},
      {__LINE__, "1.7976931348623159e308"},
      {__LINE__, "-1e400"},
      // The same for floats.
      {__LINE__, "1.17549435e-38"},
      {__LINE__, "1.1754942e-38"},
      {__LINE__, "1.40129846e-45"},
      {__LINE__, "7.0064924e-46"},
      {__LINE__, "7.006492e-46"},
      {__LINE__, "3.4028234e38"},
      {__LINE__, "3.4028235677973365e38"},
      {__LINE__, "3.4028235677973367e38"},
      // Zeros, and exponents far beyond any real's.
      {__LINE__, "-0"},
      {__LINE__, "0e999999999"},
      {__LINE__, "-0.000e-5"},
      {__LINE__, "1e999999999999999999999"},
      {__LINE__, "1e-999999999999999999999"},
      {__LINE__, "0.0000000000000000000000000001e999999"},
      {__LINE__, "123456789e-999999"},
      {__LINE__, "1.5e+308"},
      // Hexadecimal: ties, subnormals, the edges, 40 digits and more.
      {__LINE__, "0x1.00000000000008p0"},
      {__LINE__, "0x1.00000000000018p0"},
      {__LINE__, "0x1.000000000000080000000000000000000000001p0"},
      {__LINE__, "0x1.00000000000008000000000000000000000000001p0"},
      {__LINE__, "0x1.00000000000007fffffffffffffffffffffffffffffp0"},
      {__LINE__, "0xffffffffffffffffffffffffffffffffffffffff"},
      {__LINE__, "0x.8p1"},
      {__LINE__, "-0x0.00000000000000000000000000000001p0"},
      {__LINE__, "0x1p-1074"},
      {__LINE__, "0x1p-1075"},
      {__LINE__, "0x1.0000000000001p-1075"},
      {__LINE__, "0x1.8p-1074"},
      {__LINE__, "0x1.8p-1073"},
      {__LINE__, "0x1p-1076"},
      {__LINE__, "0x0.fffffffffffff8p-1022"},
      {__LINE__, "0x1.fffffffffffffp1023"},
      {__LINE__, "0x1.fffffffffffff7ffffffffffffffffffffffffp1023"},
      {__LINE__, "0x1.fffffffffffff8p1023"},
      {__LINE__, "0x1p1024"},
      {__LINE__, "0x1p-149"},
      {__LINE__, "0x1p-150"},
      {__LINE__, "0x1.000002p-150"},
      {__LINE__, "0x1.fffffcp-127"},
      {__LINE__, "0x1.fffffep127"},
      {__LINE__, "0x1.fffffefffffffffffp127"},
      {__LINE__, "0x1.ffffffp127"},
      {__LINE__, "0X1P999999999999"},
      {__LINE__, "0x1p-999999999999"},
  };
  for (const TextRow& row : rows) {
    SCOPED_TRACE(row.line);
    expect_as_c_reads(row.text);
  }
}

// glibc 2.36 rounds the first three wrongly; these are their true values. The tie between 1 and
// the next double is decided by a digit some 850 places down.
TEST(ReadReal, TrueValuesWhereTheCLibraryIsWrongOrTheTieIsFarDown) {
  const std::string tie = "1.00000000000000011102230246251565404236316680908203125";
  const std::string zeros(800, '0');
  EXPECT_TRUE(same(scanned<double>("0x30000002222225p-1077"), 8.3440269915061316e-309));
  EXPECT_TRUE(same(scanned<double>("0x0.7fffffffffffeap-1022"), 1.1125369292536002e-308));
  EXPECT_TRUE(same(scanned<float>("0x0.7ffffd4p-126"), 5.87747035e-39f));
  EXPECT_TRUE(same(scanned<double>(tie + zeros + "1"), 1.0000000000000002));
  EXPECT_TRUE(same(scanned<double>(tie + zeros), 1.0));
}

// Exactly halfway between neighbours, a little above and a little below, for doubles and for
// floats: at zero, the least subnormal, the largest subnormal, the least normal value, 1, 2^53
// or 2^24, and the largest finite value, whose upper neighbour is the infinity.
TEST(ReadReal, HalfwayPointsAndTheirNeighbours) {
  const double doubles[] = {0,    0x1p-1074, 0x0.fffffffffffffp-1022, DBL_MIN, 1.0, 0x1p53,
                            1e23, DBL_MAX};
  const float floats[] = {0, 0x1p-149f, 0x0.fffffep-126f, FLT_MIN, 1.0f, 0x1p24f, FLT_MAX};
  auto check = [](double x, bool single) {
    const std::string text = real_texts::halfway(x, single);
    const std::size_t e = text.find('e');
    expect_as_c_reads(text);
    expect_as_c_reads(text.substr(0, e) + std::string(900, '0') + "1" + text.substr(e));
    expect_as_c_reads(text.substr(0, e - 1) + "4" + std::string(900, '9') + text.substr(e));
  };
  for (double x : doubles) check(x, false);
  for (float x : floats) check(static_cast<double>(x), true);
}

TEST(ReadReal, PowersOfTen) {
  for (int k = -400; k <= 400; ++k) expect_as_c_reads("1e" + std::to_string(k));
}

TEST(ReadReal, LongDigitStrings) {
  expect_as_c_reads(repeated("9", 1000));
  expect_as_c_reads("0." + repeated("9", 1000));
  expect_as_c_reads("0." + repeated("0", 1000) + "1e1000");
  expect_as_c_reads("1" + repeated("0", 5000) + "e-5000");
  expect_as_c_reads(repeated("1234567890", 500) + "e-5300");
  expect_as_c_reads("2.4703282292062327" + repeated("0", 2000) + "1e-324");
  expect_as_c_reads("17976931348623158" + repeated("0", 292) + "." + repeated("9", 3000));
}

// The digits and the flag as the scanner hands them over, and exponents beyond its clamp.
TEST(ReadReal, DigitsWithMoreAndAnyExponent) {
  using namespace valueio::detail;
  const char* tie = "100000000000000011102230246251565404236316680908203125";
  EXPECT_EQ(decimal_to_double(tie, false, 0), 1.0);
  EXPECT_EQ(decimal_to_double(tie, true, 0), 1.0000000000000002);
  EXPECT_EQ(decimal_to_float("1000000059604644775390625", false, 0), 1.0f);
  EXPECT_EQ(decimal_to_float("1000000059604644775390625", true, 0), 1.0000001f);
  EXPECT_EQ(hex_to_double("100000000000008", false, 0), 1.0);
  EXPECT_EQ(hex_to_double("100000000000008", true, 0), 1.0000000000000002);
  EXPECT_EQ(hex_to_float("1000001", true, 0), 1.0000001f);
  constexpr auto kHuge = std::numeric_limits<std::int64_t>::max();
  constexpr auto kTiny = std::numeric_limits<std::int64_t>::min();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(decimal_to_double("1", false, kHuge), kInf);
  EXPECT_EQ(decimal_to_double("1", true, kTiny), 0.0);
  EXPECT_EQ(hex_to_double("f", true, kHuge), kInf);
  EXPECT_EQ(hex_to_float("f", true, kTiny), 0.0f);
}

// The oracles' integer forms, which a target whose long double is a double takes, give what the
// long double gives where both can run: hexadecimal values rounded to doubles and floats, and
// the halfway points of random doubles and floats.
TEST(ReadReal, TheOraclesInIntegersAgreeWithTheLongDouble) {
  if (LDBL_MANT_DIG < 61) GTEST_SKIP() << "a long double here is too short to hold them";
  std::mt19937_64 random(20261226);
  for (int i = 0; i < sweep::count(20'000); ++i) {
    const std::uint64_t top = random() >> (3 + random() % 61);  // 1 to 61 bits
    const long power = static_cast<long>(random() % 2400) - 1250;
    const long double exact = std::ldexp(static_cast<long double>(top), static_cast<int>(power));
    ASSERT_TRUE(
        same(real_texts::rounded_by_integers<double>(top, power), static_cast<double>(exact)))
        << top << " * 2^" << power;
    ASSERT_TRUE(same(real_texts::rounded_by_integers<float>(top, power - 900),
                     static_cast<float>(std::ldexp(exact, -900))))
        << top << " * 2^" << power - 900;
    const double x = std::fabs(std::bit_cast<double>(random()));
    if (std::isfinite(x)) {
      ASSERT_EQ(real_texts::halfway_by_integers(x, false), real_texts::halfway(x, false)) << x;
    }
    const auto single =
        static_cast<double>(std::fabs(std::bit_cast<float>(static_cast<std::uint32_t>(random()))));
    if (std::isfinite(single)) {
      ASSERT_EQ(real_texts::halfway_by_integers(single, true), real_texts::halfway(single, true))
          << single;
    }
  }
}

// As the C library reads them; but hexadecimal ones as the hardware rounds them, as glibc 2.36
// rounds many a subnormal wrongly.
TEST(ReadReal, RandomTexts) {
  real_texts::Generator generator(20261224);
  int mismatches = 0;
  for (int i = 0; i < sweep::count(100'000) && mismatches < 10; ++i) {
    const std::string text = generator.next();
    const bool hex = real_texts::is_hex(text);
    const double d = hex ? real_texts::hex_by_hardware<double>(text) : c_double(text);
    const float f = hex ? real_texts::hex_by_hardware<float>(text) : c_float(text);
    if (!same(scanned<double>(text), d) || !same(scanned<float>(text), f)) {
      ++mismatches;
      ADD_FAILURE() << text << " reads as " << std::hexfloat << scanned<double>(text) << " and "
                    << scanned<float>(text) << ", not " << d << " and " << f;
    }
  }
}

// floor(381 r) for r = 0.digits, from the whole product: the digits times 381, less its last
// digits.size() digits.
std::uint32_t floor_times_381(const std::string& digits) {
  std::string product(digits.size() + 3, '0');
  std::uint32_t carry = 0;
  for (std::size_t i = digits.size(); i > 0; --i) {
    carry += static_cast<std::uint32_t>(digits[i - 1] - '0') * 381;
    product[i + 2] = static_cast<char>('0' + carry % 10);
    carry /= 10;
  }
  for (std::size_t i = 3; i > 0; --i, carry /= 10)
    product[i - 1] = static_cast<char>('0' + carry % 10);
  return static_cast<std::uint32_t>(std::stoul(product.substr(0, 3)));
}

std::uint32_t dropped_times_381(const std::string& digits) {
  valueio::detail::DroppedDigits dropped;
  for (const char c : digits) dropped.digit(c - '0');
  return dropped.times_381();
}

// What a reader's dropped digits carry into a conversion of units: exact where they are few,
// and where 381 r lies next to an integer, as each m / 381 cut off just below and just above
// does, decided by the digits far past the first fifteen.
TEST(DroppedDigits, AreFloor381TimesTheirValue) {
  for (const std::string& digits :
       std::vector<std::string>{"", "0", "000", "1", "5", "999999999999999",
                                "9999999999999999999999", std::string(900, '9')}) {
    EXPECT_EQ(dropped_times_381(digits), floor_times_381(digits)) << digits;
  }
  for (std::uint32_t m = 1; m < 381; ++m) {
    for (const int count : {15, 16, 17, 20, 40, 60}) {
      std::string below;
      std::uint32_t rest = m;
      for (int i = 0; i < count; ++i, rest %= 381)
        below += static_cast<char>('0' + (rest *= 10) / 381);
      std::string above = below;
      std::size_t at = above.size();
      while (above[--at] == '9') above[at] = '0';
      ++above[at];
      ASSERT_EQ(dropped_times_381(below), m - 1) << below;
      ASSERT_EQ(dropped_times_381(above), m) << above;
      ASSERT_EQ(dropped_times_381(below + std::string(30, '0')), m - 1) << below;
    }
  }
  std::mt19937 random(381);
  for (int i = 0; i < 2000; ++i) {
    std::string digits(1 + random() % 60, '0');
    for (char& c : digits) c = static_cast<char>('0' + random() % 10);
    ASSERT_EQ(dropped_times_381(digits), floor_times_381(digits)) << digits;
  }
}

}  // namespace
