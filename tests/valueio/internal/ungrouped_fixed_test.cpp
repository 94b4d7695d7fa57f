// The program's own line of digits: the library's fixed text without its thousands separators,
// held to what the library shows with a kind that groups, the "," taken out, at every kind of
// place (the largest double's 309 digits, the least subnormal, ties, carries, both zeros).
#include <gtest/gtest.h>
#include <valueio/valueio.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "layout/convert.h"

namespace {

std::string ungrouped(double value, int decimals) {
  char text[valueio::detail::ungrouped_fixed_size(20)];
  char* end = valueio::detail::write_ungrouped_fixed(value, decimals, text);
  return std::string(text, end);
}

std::string shown_without_commas(double value, int decimals) {
  const std::string format = "%." + std::to_string(decimals) + "lf";
  std::string text = valueio::format(value, format);
  std::erase(text, ',');
  return text;
}

TEST(UngroupedFixed, IsTheShownTextWithoutItsCommas) {
  const double kNan = std::numeric_limits<double>::quiet_NaN();
  const double values[] = {
      0.0,       -0.0,      0.00005,      0.00015,  -0.00004,  0.6,    1.0 / 3, 2.5,   42.125,
      12345.678, 1234567.0, 99999.99995,  -1e15,    1e19,      1.8e19, 1e22,    1e300, DBL_MAX,
      -DBL_MAX,  DBL_MIN,   DBL_TRUE_MIN, HUGE_VAL, -HUGE_VAL, kNan,   -kNan};
  for (const double value : values) {
    for (const int decimals : {0, 1, 4, 9, 20}) {
      EXPECT_EQ(ungrouped(value, decimals), shown_without_commas(value, decimals))
          << std::hexfloat << value << " to " << decimals << " decimals";
    }
  }
}

}  // namespace
