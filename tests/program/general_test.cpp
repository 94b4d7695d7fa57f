// The angle's "%g" text, against the C library's own printf, which glibc rounds from the exact
// value as the program must.
#include "general.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// The expected text. Six significant digits, a sign and an exponent stay far below 64 characters,
// so snprintf's result is the length written.
std::string printf_general(double value) {
  char text[64];
  const int size = std::snprintf(text, sizeof text, "%g", value);
  return std::string(text, static_cast<std::size_t>(size));
}

// general_text works in the caller's buffer, so its result is made into a string here while `text`
// still exists.
std::string general(double value) {
  char text[countersink::kGeneralSize];
  return std::string(countersink::general_text(value, text));
}

TEST(General, WritesWhatPrintfWrites) {
  constexpr double kMax = std::numeric_limits<double>::max();
  constexpr double kLeast = std::numeric_limits<double>::denorm_min();
  // Chosen around the six digits of %g and its change of form. 1234565 is an exact tie and goes to
  // the even 1.23456e+06, while 1234575 goes up to 1.23458e+06. 999999.5 carries into 1e+06 where
  // 999999.4 stays 999999. 1e-4 is still written 0.0001, but 9.99999e-5 takes an exponent.
  const double values[] = {0.0,
                           -0.0,
                           60,
                           1,
                           -1,
                           0.5,
                           1e-320,
                           -1e-320,
                           kLeast,
                           -kLeast,
                           kMax,
                           -kMax,
                           std::numeric_limits<double>::min(),
                           1e-4,
                           0.0001234565,
                           9.99999e-5,
                           9.999995e-5,
                           0.000099999949,
                           123456,
                           1234565,
                           1234575,
                           999999.5,
                           999999.4,
                           999998.5,
                           9999995,
                           1e6,
                           1e15,
                           1e16,
                           1e100,
                           1e-100,
                           0.1,
                           0.3,
                           2.5,
                           100000,
                           123456.5,
                           12345.65,
                           1.5e-5,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::nan(""),
                           -std::nan("")};
  for (const double value : values) {
    SCOPED_TRACE(printf_general(value));
    // Compares texts, not numbers: NaN equals nothing, and 0.0 equals -0.0 although they are
    // written differently.
    EXPECT_EQ(general(value), printf_general(value));
  }
}

// Any bit pattern, and short decimals, whose ties and carries the table cannot list.
TEST(General, WritesWhatPrintfWritesForManyValues) {
  // The seed is fixed, so a failure comes back on the next run.
  std::mt19937_64 random(17);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random();
    double value;
    // Nothing is filtered out: infinities, NaNs and subnormal values are compared too.
    std::memcpy(&value, &bits, sizeof value);
    // ASSERT stops at the first difference instead of reporting thousands; hexfloat shows the
    // value exactly.
    ASSERT_EQ(general(value), printf_general(value)) << std::hexfloat << value;
    // Up to eight digits, two more than %g keeps, times a power of ten from 10^-40 to 10^23: the
    // top six bits give 0 to 63, less 40.
    const double decimal =
        static_cast<double>(bits % 100000000) * std::pow(10.0, static_cast<int>(bits >> 58) - 40);
    ASSERT_EQ(general(decimal), printf_general(decimal)) << std::hexfloat << decimal;
  }
}

}  // namespace
