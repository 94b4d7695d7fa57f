#include <gtest/gtest.h>
#include <valueio/valueio.h>

#include <limits>
#include <string_view>

namespace {

template <typename Real>
struct DecimalsRow {
  int line;
  Real value;
  const char* format;
  int decimals;
};

TEST(Nplaces, FewestDecimalsWithinTheTolerance) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const DecimalsRow<double> rows[] = {
      {__LINE__, 60.0, "lf", 0},
      {__LINE__, 0.5, "lf", 1},
      {__LINE__, 0.6, "lf", 1},
      {__LINE__, 1.0 / 3, "lf", 9},  // 8 decimals leave 3.3e-9, 9 leave 3.3e-10
      {__LINE__, 1e-10, "lf", 0},    // "0" already lies within 1e-9
      {__LINE__, 2.5e-9, "lf", 9},
      {__LINE__, 60.0, "le", 0},  // "6e+01" reads back as 60
      {__LINE__, 12345.678, "le", 7},
      {__LINE__, 12345.678, "lf", 3},
      {__LINE__, 12345.678901234, "le", 10},  // "%.9le" keeps only ten digits
      {__LINE__, 1.0 / 3, "lg", 9},
      {__LINE__, inf, "lf", 10},
      {__LINE__, -inf, "le", 10},
      {__LINE__, std::numeric_limits<double>::quiet_NaN(), "lf", 10},
      {__LINE__, 1e300, "lf", 0},
      {__LINE__, 2.5, "d", 1},  // no real letter: written as "f" would
      // Read back exactly, as a double: held wider (x87), "-5.7098935e+20" would not come back
      // until the digits do.
      {__LINE__, -0x1.ef7c099952306p+68, "le", 7},
      {__LINE__, -0x1.ef7c099952306p+68, "lg", 8},
      {__LINE__, 0x1.6003d6be011bdp-4, "lf", 8},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    EXPECT_EQ(valueio::nplaces(row.value, row.format), row.decimals);
  }
}

TEST(Nplaces, SingleRealsAreReadBackInSinglePrecision) {
  const DecimalsRow<float> rows[] = {
      {__LINE__, 0.6f, "f", 1},        // 0.6f reads back from "0.6" as the same float
      {__LINE__, 12345.678f, "f", 3},  // 12345.677734375: "12345.678" rounds back to it
      {__LINE__, 1.0f / 3, "f", 8},    // a float's 1e-9 steps run out before 9 decimals
      {__LINE__, 60.0f, "e", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    EXPECT_EQ(valueio::nplaces(row.value, row.format), row.decimals);
  }
}

// A literal, or any char array, takes its letter as its text up to the first NUL would, and
// reads no further than the array, NUL or not; a std::string_view is read whole.
TEST(Nplaces, CharArraysAreReadUpToTheirFirstNul) {
  const double value = 1234.5;  // 1 decimal for "f", 4 for "e"
  EXPECT_EQ(valueio::nplaces(value, "lf"), 1);
  EXPECT_EQ(valueio::nplaces(value, "le"), 4);
  EXPECT_EQ(valueio::nplaces(static_cast<float>(value), "e"), 4);
  EXPECT_EQ(valueio::nplaces(value, "lf\0e"), 1);
  const char after_nul[] = {'l', '\0', 'e', '\0'};
  EXPECT_EQ(valueio::nplaces(value, after_nul), 1);
  const char unterminated[] = {'l', 'e'};
  EXPECT_EQ(valueio::nplaces(value, unterminated), 4);
  EXPECT_EQ(valueio::nplaces(value, std::string_view(after_nul, sizeof after_nul)), 4);
}

}  // namespace
