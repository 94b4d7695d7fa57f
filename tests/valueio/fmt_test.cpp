// A shown value in a {fmt} field: the whole shown text, aligned and padded as a string is.
#include <gtest/gtest.h>
#include <valueio/fmt.h>

#include <cstdint>
#include <string>

#include "heap_count.h"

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
  const std::string unfit = "d";
  EXPECT_EQ(fmt::format("{}", valueio::shown(2.5, unfit)), "vpr ERROR\n");
}

TEST(FmtField, PadsWithAnyFillAsAStringOfTheSameBytesIs) {
  // Each field against {fmt}'s own string of the shown bytes; fills of one to four bytes in
  // UTF-8, and shown texts whose own characters are more than one byte, which a width counts
  // as one each.
  const struct {
    const char* field;
    double value;
    const char* text;
    const char* want;
  } rows[] = {
      {"{:é>6}", 2.5, "lf", "ééé2.5"},          // a fill of two bytes, each alignment
      {"{:é<6}", 2.5, "lf", "2.5ééé"},          // left
      {"{:é^8}", 2.5, "lf", "éé2.5ééé"},        // the odd one to the right
      {"{:€>10}", 1234.5, "lf", "€€€1,234.5"},  // three bytes
      {"{:😀^9}", -60.0, "lf", "😀😀😀-60😀😀😀"},     // four bytes
      {"{:·<9}", 82.0, "lf °", "82 °·····"},    // a shown character of two bytes
      {"{:é>3}", 1234.5, "lf", "1,234.5"},      // wider than the field
      {"{:*>6}", 2.5, "lf", "***2.5"},          // one byte, as before
      {"{:^6}", 2.5, "lf", " 2.5  "},           // no fill: a space
      {"{:é>320}", 2.5, "lf", nullptr},         // past {fmt}'s own buffer
      {"{:é>405}", 1e300, "lf", nullptr},       // past the formatter's buffer too
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.field);
    const std::string shown = valueio::format(row.value, valueio::runtime(row.text));
    const std::string got =
        fmt::format(fmt::runtime(row.field), valueio::shown(row.value, valueio::runtime(row.text)));
    EXPECT_EQ(got, fmt::format(fmt::runtime(row.field), shown));
    if (row.want) {
      EXPECT_EQ(got, row.want);
    }
  }
  // A width from an argument, with a fill of more than one byte.
  EXPECT_EQ(fmt::format("{:é^{}}", valueio::shown(2.5, "lf in"), 10), "éé2.5 inéé");
  EXPECT_EQ(fmt::format("{:é^{}}", valueio::shown(2.5, "lf in"), 10),
            fmt::format("{:é^{}}", std::string("2.5 in"), 10));
}

TEST(FmtField, TakesNoHeapIntoACallersBuffer) {
  // Longer than a string's own small buffer, so that a shown text made in a string would count.
  char text[64] = {};
  const heap_count::Counting counting;
  const auto end = fmt::format_to(text, "{:é>20}", valueio::shown(1234567.5, "%.3lf in"));
  EXPECT_EQ(counting.blocks(), 0);
  EXPECT_EQ(std::string(text, end), "éééé1,234,567.500 in");
}

TEST(FmtField, RefusesEverySpecButFillAlignAndWidth) {
  for (const char* field : {"{:.3}", "{:+}", "{:e}", "{:08}", "{:>12s}", "{:#}", "{:é>6.3}",
                            "{:€^8e}", "{:😀<+}", "{:é}", "{:{>6}"}) {
    SCOPED_TRACE(field);
    EXPECT_THROW((void)fmt::format(fmt::runtime(field), valueio::shown(2.5, "lf")),
                 fmt::format_error);
  }
}

}  // namespace
