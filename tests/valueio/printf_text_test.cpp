// <valueio/printf_text.h> against the C library's own printf, which glibc rounds from the exact
// binary value as these texts must: a table of the edges (both zeros, infinities and NaNs of
// either sign, ties and carries, the least subnormal, the largest double), and random bit
// patterns and short decimals for the ties and carries a table cannot list.
#include <gtest/gtest.h>
#include <valueio/printf_text.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string printf_fixed_of(double value, int decimals) {
  char text[2048];
  const int size = std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return std::string(text, static_cast<std::size_t>(size));
}
std::string printf_general_of(double value) {
  char text[64];
  const int size = std::snprintf(text, sizeof text, "%g", value);
  return std::string(text, static_cast<std::size_t>(size));
}

// Each text written at the start of a buffer of exactly the room its header promises, the room
// after it filled with a mark that must be left alone.
template <std::size_t Room, typename Write>
std::string written(Write write) {
  char text[Room + 1];
  std::memset(text, '#', sizeof text);
  const char* end = write(text);
  EXPECT_LE(end - text, static_cast<std::ptrdiff_t>(Room));
  EXPECT_EQ(text[Room], '#');
  return std::string(static_cast<const char*>(text), end);
}

std::string fixed(double value, int decimals) {
  return written<valueio::printf_fixed_size(1074)>(
      [&](char* out) { return valueio::printf_fixed(value, decimals, out); });
}
std::string fixed4(double value) {
  return written<valueio::printf_fixed_size(4)>(
      [&](char* out) { return valueio::printf_fixed(value, 4, out); });
}
std::string general(double value) {
  return written<valueio::printf_general_size>(
      [&](char* out) { return valueio::printf_general(value, out); });
}

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

const double kEdges[] = {0.0,      -0.0,         0.0866025,     9.99995,     0.00005,      -0.00005,
                         0.00015,  1e-5,         123456,        1234567,     1234565,      1234575,
                         999999.5, 999999.4,     9999995,       1e15,        1e16,         1e22,
                         1e100,    1e-100,       0.1,           2.5,         -2.5,         12345.65,
                         1.5e-5,   0.0001,       9.99999e-5,    9.999995e-5, 0.0001234565, DBL_MIN,
                         -DBL_MIN, DBL_TRUE_MIN, -DBL_TRUE_MIN, 1e-320,      DBL_MAX,      -DBL_MAX,
                         HUGE_VAL, -HUGE_VAL,    kNan,          -kNan};

TEST(PrintfText, FixedWritesWhatPrintfWrites) {
  for (const double value : kEdges) {
    EXPECT_EQ(fixed4(value), printf_fixed_of(value, 4)) << std::hexfloat << value;
    for (const int decimals : {0, 1, 17, 20, 1074}) {
      EXPECT_EQ(fixed(value, decimals), printf_fixed_of(value, decimals))
          << std::hexfloat << value << " to " << decimals << " decimals";
    }
  }
}

TEST(PrintfText, GeneralWritesWhatPrintfWrites) {
  for (const double value : kEdges) {
    EXPECT_EQ(general(value), printf_general_of(value)) << std::hexfloat << value;
  }
}

// The header's table, as it reads.
TEST(PrintfText, TheHeadersCases) {
  EXPECT_EQ(fixed4(-0.0), "-0.0000");
  EXPECT_EQ(general(-0.0), "-0");
  EXPECT_EQ(fixed4(9.99995), "10.0000");
  EXPECT_EQ(fixed4(0.00005), "0.0001");
  EXPECT_EQ(general(0.00005), "5e-05");
  EXPECT_EQ(general(1234567), "1.23457e+06");
  EXPECT_EQ(general(DBL_TRUE_MIN), "4.94066e-324");
  EXPECT_EQ(fixed4(-HUGE_VAL), "-inf");
  EXPECT_EQ(fixed4(-kNan), "-nan");
  EXPECT_EQ(general(-kNan), "-nan");
  EXPECT_EQ(fixed(123456, 0), "123456");
}

// Any bit pattern, and short decimals, whose ties and carries the table cannot list.
TEST(PrintfText, WritesWhatPrintfWritesForManyValues) {
  std::mt19937_64 random(17);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    const double decimal =
        static_cast<double>(bits % 100000000) * std::pow(10.0, static_cast<int>(bits >> 58) - 40);
    for (const double x : {value, decimal}) {
      ASSERT_EQ(general(x), printf_general_of(x)) << std::hexfloat << x;
      ASSERT_EQ(fixed4(x), printf_fixed_of(x, 4)) << std::hexfloat << x;
    }
  }
}

}  // namespace
