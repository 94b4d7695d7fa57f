// The library's own printf conversions against the C library's, in the "C" locale, over every
// combination of flags with a few widths and precisions: the same text but for the commas
// that group thousands and for results rewritten in engineering notation.
#include <gtest/gtest.h>
#include <valueio/valueio.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every directive "%<flags><width>.<precision><length><letter>" of the grid.
std::vector<std::string> directives(const std::string& length, const std::string& letters) {
  const std::string flags = "-+ #0";
  std::vector<std::string> all;
  // Each bit of set stands for one flag, so the loop runs through all 32 subsets from none to all
  // five: set 5, binary 00101, picks "-" and the blank. With three widths and five precisions,
  // that makes 480 directives for each letter.
  for (unsigned set = 0; set < 1U << flags.size(); ++set) {
    std::string chosen;
    for (std::size_t f = 0; f < flags.size(); ++f) {
      if (set & 1U << f) chosen += flags[f];
    }
    for (const char* width : {"", "1", "12"}) {
      // A lone "." means precision 0 in C, as ".0" does, while "" leaves the conversion its
      // default precision.
      for (const char* precision : {"", ".", ".0", ".3", ".17"}) {
        for (char letter : letters) {
          all.push_back("%" + chosen + width + precision + length + letter);
        }
      }
    }
  }
  return all;
}

template <typename T>
std::string shown(const T& value, const std::string& format) {
  std::ostringstream out;
  // The empty label leaves only the value's own text to compare.
  valueio::vpr("", value, format, out);
  return out.str();
}

std::string without_commas(std::string text) {
  std::erase(text, ',');
  return text;
}

template <typename Arg>
std::string c_formatted(const std::string& directive, Arg arg) {
  // The longest text of the grid fits: DBL_MAX under "%.17f" takes 309 digits, a point and 17
  // decimals, besides a sign. A longer one would be cut by snprintf and then compare as different.
  char text[512];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  // The argument goes through C varargs unchecked, so its type must be the one the directive's
  // length and letter call for.
  std::snprintf(text, sizeof text, directive.c_str(), arg);
#pragma GCC diagnostic pop
  return text;
}

TEST(Conversion, RealsAsTheCLibraryWritesThem) {
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           -1.5,
                           0.1,
                           123.456,
                           1e-5,
                           2.5,
                           99999.5,
                           1e15,
                           5e-324,
                           DBL_MAX,
                           1.0 / 3,
                           -0.96,
                           0.5,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  int compared = 0;
  for (const std::string& directive : directives("l", "fFgGaA")) {
    for (double value : values) {
      const std::string ours = shown(value, directive);
      // The blank tells this form from C's own exponent, as in "1E-05", which is still compared.
      if (ours.find(" E") != std::string::npos) continue;  // engineering notation
      SCOPED_TRACE(testing::Message() << directive << " of " << value);
      EXPECT_EQ(without_commas(ours), c_formatted(directive, value));
      ++compared;
    }
  }
  // The grid makes 2880 directives times 18 values, 51840 pairs; this floor fails the test if the
  // skip above swallows most of them.
  EXPECT_GT(compared, 10000);
}

TEST(Conversion, IntegersAsTheCLibraryWritesThemAtTheirOwnWidth) {
  const std::int32_t longs[] = {0, 1, -1, 42, -42, 1234567, INT32_MIN, INT32_MAX};
  for (const std::string& directive : directives("l", "di")) {
    for (std::int32_t value : longs) {
      SCOPED_TRACE(testing::Message() << directive << " of " << value);
      // "%ld" takes a long, which may be wider than 32 bits; the cast keeps the value, sign
      // included.
      EXPECT_EQ(without_commas(shown(value, directive)),
                c_formatted(directive, static_cast<long>(value)));
    }
  }
  const std::uint32_t ulongs[] = {0, 1, 8, 255, 4096, 1234567, 2147483648u, UINT32_MAX};
  for (const std::string& directive : directives("l", "ouxX")) {
    const std::string format = directive + " lu";  // kind 7: the "u" makes it unsigned long
    for (std::uint32_t value : ulongs) {
      SCOPED_TRACE(testing::Message() << format << " of " << value);
      // C gets the whole format too, so both texts end in the literal " lu".
      EXPECT_EQ(without_commas(shown(value, format)),
                c_formatted(format, static_cast<unsigned long>(value)));
    }
  }
}

TEST(Conversion, CharactersAndStringsAsTheCLibraryWritesThem) {
  for (const std::string& directive : directives("", "s")) {
    for (const char* text : {"", "bolt", "countersink"}) {
      SCOPED_TRACE(testing::Message() << directive << " of " << text);
      // Commas are compared as they stand here. Precision cuts the text: "%.3s" of "countersink"
      // gives "cou".
      EXPECT_EQ(shown(std::string(text), directive), c_formatted(directive, text));
    }
  }
  for (const std::string& directive : directives("", "c")) {
    SCOPED_TRACE(directive);
    EXPECT_EQ(shown('y', directive), c_formatted(directive, 'y'));
  }
}

}  // namespace
