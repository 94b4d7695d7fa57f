// A shown value in a {fmt} field: the whole shown text, aligned and padded as a string is.
#include <gtest/gtest.h>
#include <valueio/fmt.h>

#include <cstdint>
#include <string>

namespace {

TEST(FmtField, SetsTheWholeShownTextInTheField) {
  EXPECT_EQ(fmt::format("{:>14}", valueio::shown(1234567.5, "%.1lf")), "   1,234,567.5");
  EXPECT_EQ(fmt::format("[{:<9}]", valueio::shown(std::int16_t{-1234}, "d")), "[-1,234   ]");
  EXPECT_EQ(fmt::format("{:*^9}", valueio::shown(60.0, "lf")), "***60****");
  EXPECT_EQ(fmt::format("{}", valueio::shown(12345.678, "le")), "12.345678 E3");
  EXPECT_EQ(fmt::format("{:>{}}", valueio::shown(2.5, "lf in"), 8), "  2.5 in");
  // Wider than the field: the text whole, longer than the formatter's own buffer included.
  EXPECT_EQ(fmt::format("{:>3}", valueio::shown(1e300, "lf")), valueio::format(1e300, "lf"));
  // A run-time text that does not fit writes what vpr writes.
  EXPECT_EQ(fmt::format("{}", valueio::shown(2.5, std::string("d"))), "vpr ERROR\n");
}

TEST(FmtField, RefusesEverySpecButFillAlignAndWidth) {
  for (const char* field : {"{:.3}", "{:+}", "{:e}", "{:08}", "{:>12s}", "{:#}"}) {
    SCOPED_TRACE(field);
    EXPECT_THROW((void)fmt::format(fmt::runtime(field), valueio::shown(2.5, "lf")),
                 fmt::format_error);
  }
}

}  // namespace
