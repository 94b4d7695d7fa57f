/*
 * Checks valueio::cf, which sorts a format text into a numbered kind, against tables of texts and
 * expected kinds. One helper calls cf with a C++ stream, with a C stream and with no stream, and
 * requires one kind from all three and the same bytes in both streams.
 */
#include <gtest/gtest.h>
#include <valueio/valueio.h>

#include <sstream>

#include "c_stream.h"

namespace {

// cf through each front end, and without one; only the front ends write.
struct Classified {
  int kind;
  std::string written;
};
// Uses EXPECT because ASSERT cannot be used in a function that returns a value. The temporary file
// is new on each call, so its text is what this one cf call wrote.
Classified classified(const char* format) {
  std::ostringstream out;
  const int kind = valueio::cf(format, out);
  const testing_c_stream::TempFile file;
  EXPECT_EQ(valueio::cf(format, file.get()), kind);
  EXPECT_EQ(file.text(), out.str());
  EXPECT_EQ(valueio::cf(format), kind);
  return {kind, out.str()};
}

static_assert(valueio::cf("lf") == 9 && valueio::cf("Ld") == 6 && valueio::cf("x") == -1,
              "cf runs at compile time");

struct KindRow {
  int line;
  const char* format;
  int kind;
};

TEST(Cf, ClassifiesFormatTexts) {
  // The rows fit a base kind from which h takes 2 and to which l or L adds 2: d is 4, hd 2, ld 6,
  // and hlf is back at 8. The exception is lf, 9 and not 10. Letters of a unit count too, so the c
  // of "lf sec" gives 0.
  const KindRow rows[] = {
      {__LINE__, "c", 0},
      {__LINE__, "s", 1},
      {__LINE__, "hd", 2},
      {__LINE__, "hi", 2},
      {__LINE__, "hu", 3},
      {__LINE__, "d", 4},
      {__LINE__, "i", 4},
      {__LINE__, "u", 5},
      {__LINE__, "ld", 6},
      {__LINE__, "Ld", 6},
      {__LINE__, "lu", 7},
      {__LINE__, "f", 8},
      {__LINE__, "e", 8},
      {__LINE__, "G", 8},
      {__LINE__, "lf", 9},
      {__LINE__, "Lf", 9},
      {__LINE__, "le", 9},
      {__LINE__, "%8.3f", 8},
      {__LINE__, "%.3lf", 9},
      {__LINE__, "lf\n", 9},
      {__LINE__, "\nlf", 9},
      // The whole text counts, trailing words included, and later rules override earlier ones.
      {__LINE__, "lf sec", 0},
      {__LINE__, "lf in/s", 1},
      {__LINE__, "d deg", 8},
      {__LINE__, "lf deg", 9},
      {__LINE__, "sc", 0},
      {__LINE__, "ud", 5},
      {__LINE__, "l", 1},
      {__LINE__, "hf", 6},
      {__LINE__, "hlf", 8},
      {__LINE__, "L", 1},
  };
  for (const KindRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line << ": \"" << row.format << '"');
    const Classified got = classified(row.format);
    EXPECT_EQ(got.kind, row.kind);
    EXPECT_EQ(got.written, "");
  }
}

TEST(Cf, ReportsAnUnusableText) {
  // The same steps apply with no conversion letter: -1 at first, -3 after h, and -1 again after
  // hl. Failure is therefore any kind below zero, not -1 alone.
  const KindRow rows[] = {
      {__LINE__, "x", -1}, {__LINE__, "", -1},   {__LINE__, "h", -3},
      {__LINE__, "%", -1}, {__LINE__, "hl", -1},
  };
  for (const KindRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line << ": \"" << row.format << '"');
    const Classified got = classified(row.format);
    EXPECT_EQ(got.kind, row.kind);
    EXPECT_EQ(got.written, "cf ERROR\n");
  }
}

}  // namespace
