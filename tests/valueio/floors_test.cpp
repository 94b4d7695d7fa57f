// The benchmarks' floors (bench/floors.h) make the library's bytes: a floor that wrote fewer or
// other bytes would make a yardstick too low to mean anything.
#include "floors.h"

#include <gtest/gtest.h>
#include <valueio/valueio.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "floors_fewest.h"
#include "sweep.h"

namespace {

// A floor is given the end of the array and returns the first character of its text, which stops
// exactly at that end. The length comes from the two pointers, so no terminator is needed.
template <typename Value>
std::string floor_text(char* (*floor)(Value, char*), Value value) {
  // Must hold the longest text compared here. A negative double near the largest, shown as "%.3lf
  // in", takes 1 sign, 309 digits, 102 commas, 4 characters of fraction and 3 of unit: 419.
  char text[floors::kRoom];
  char* end = text + sizeof text;
  const char* start = floor(value, end);
  return std::string(start, static_cast<std::size_t>(end - start));
}

std::vector<double> some_doubles() {
  std::vector<double> all = {0.0,
                             -0.0,
                             0.6,
                             1.0 / 3,
                             12345.678,
                             1234567.0,
                             0.0005,
                             0.0015,
                             0.0025,
                             -0.0005,
                             999.9995,
                             1e-320,
                             9007199254740991.0,
                             9007199254740992.0,
                             1e300,
                             -1e22,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN()};
  // The fixed seed repeats the same engine output on each run, so a failure can be met again.
  std::mt19937_64 random(26);
  std::uniform_real_distribution<double> exponent(-6, 18);
  for (int i = 0; i < sweep::count(200000); ++i) {
    // Raw bits reach every exponent, with subnormals, infinities and NaNs, but seldom an everyday
    // size. The power of ten below fills that gap, from 1e-6 to 1e18 with either sign.
    all.push_back(std::bit_cast<double>(random()));
    const double spread = std::pow(10.0, exponent(random));
    all.push_back(random() % 2 ? spread : -spread);
  }
  return all;
}

TEST(Floors, LdMakesTheLibrarysBytes) {
  // 999 and 1000, like 999999 and 1000000, stand on either side of a new comma. The minimum has no
  // positive counterpart in 32 bits, so a plain negation would overflow.
  std::vector<std::int32_t> all = {0,
                                   7,
                                   -42,
                                   999,
                                   1000,
                                   -1000,
                                   999999,
                                   1000000,
                                   1234567,
                                   2000000000,
                                   std::numeric_limits<std::int32_t>::max(),
                                   std::numeric_limits<std::int32_t>::min()};
  std::mt19937 random(26);
  // Only about one random value in 2,000 has six digits or fewer, so short numbers rest mainly on
  // the list above.
  for (int i = 0; i < sweep::count(1600000); ++i)
    all.push_back(static_cast<std::int32_t>(random()));
  for (const std::int32_t value : all) {
    ASSERT_EQ(floor_text(floors::ld, value), valueio::format(value, "ld")) << value;
  }
}

TEST(Floors, ThreeDecimalsInMakesTheLibrarysBytes) {
  for (const double value : some_doubles()) {
    ASSERT_EQ(floor_text(floors::three_decimals_in, value), valueio::format(value, "%.3lf in"))
        << std::bit_cast<std::uint64_t>(value);
  }
}

// The bare real rows, over the same doubles and the engineering mantissas' edges: the tolerance's
// own neighbourhood, a mantissa that rounds up to 1000, exact and near powers of ten, and ties at
// the ninth decimal (1/1024, 3/1024).
TEST(Floors, FewestDecimalsMakeTheLibrarysBytes) {
  std::vector<double> all = some_doubles();
  // 0.0009765625 is exact in binary and has ten decimals, so at nine it is a true tie between
  // 0.000976562 and 0.000976563.
  for (const double edge : {0.1,           0.5,
                            1e-9,          1.5e-9,
                            4.9999999e-10, 999.99999999995,
                            999.9999996,   1e-5,
                            1e21,          1e22,
                            1e23,          1e-22,
                            1e-23,         1e-300,
                            1e-310,        5e-324,
                            1048575.5,     1048576.25,
                            17179869184.5, 18446744073709551616.0,
                            0.0009765625,  0.0029296875}) {
    // Every edge is positive, so 2 * edge lies above it and the two nextafter calls give the
    // doubles just below and just above. With both signs, each edge adds six values.
    for (const double near : {edge, std::nextafter(edge, 0.0), std::nextafter(edge, 2 * edge)}) {
      all.push_back(near);
      all.push_back(-near);
    }
  }
  for (const double value : all) {
    // The bits name the exact double in a failure message, even for a NaN.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    ASSERT_EQ(floor_text(floors::lf, value), valueio::format(value, "lf")) << bits;
    ASSERT_EQ(floor_text(floors::le, value), valueio::format(value, "le")) << bits;
  }
}

}  // namespace
