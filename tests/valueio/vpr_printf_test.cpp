// The library's own printf conversions against the C library's, in the "C" locale, over every
// combination of flags with a few widths and precisions: the same text, with the C library's
// decimal results grouped in thousands by the library's rule, but for results rewritten in
// engineering notation.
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
  for (unsigned set = 0; set < 1U << flags.size(); ++set) {
    std::string chosen;
    for (std::size_t f = 0; f < flags.size(); ++f) {
      if (set & 1U << f) chosen += flags[f];
    }
    for (const char* width : {"", "1", "12"}) {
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
  valueio::vpr("", value, format, out);
  return out.str();
}

// The library's grouping of a decimal result: a "," before every third place left of the last
// "." (or, without one, of the place after the last digit), where a digit stands before it.
std::string grouped(std::string text) {
  const std::size_t point = text.rfind('.');
  const std::size_t digit = text.find_last_of("0123456789");
  if (point == std::string::npos && digit == std::string::npos) return text;
  const std::size_t first = point != std::string::npos ? point : digit + 1;
  for (std::size_t p = first; p > 3;) {
    p -= 3;
    if (text[p - 1] >= '0' && text[p - 1] <= '9') text.insert(p, 1, ',');
  }
  return text;
}

bool holds_e(const std::string& text) {
  return text.find_first_of("eE") != std::string::npos;
}

template <typename Arg>
std::string c_formatted(const std::string& directive, Arg arg) {
  char text[512];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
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
  // A C text that holds an "e" or "E", a hexadecimal digit included, is shown in engineering
  // notation instead; every other is compared whole.
  int compared = 0;
  auto compare = [&compared](const std::string& ours, const std::string& c_text) {
    EXPECT_EQ(ours.find("ERROR"), std::string::npos) << ours;
    if (holds_e(c_text)) {
      EXPECT_NE(ours.find(" E"), std::string::npos) << ours;
      return;
    }
    EXPECT_EQ(ours, c_text);
    ++compared;
  };
  for (const std::string& directive : directives("l", "fFgG")) {
    for (double value : values) {
      SCOPED_TRACE(testing::Message() << directive << " of " << value);
      compare(shown(value, directive), grouped(c_formatted(directive, value)));
    }
  }
  EXPECT_GT(compared, 10000);
  // "%a" and "%A" write a double whatever the length, never grouped; the trailing "lf" makes
  // each text one for a double.
  compared = 0;
  for (const char* length : {"", "l", "L"}) {
    for (const std::string& directive : directives(length, "aA")) {
      std::string c_directive = directive;
      if (const std::size_t at = c_directive.find('L'); at != std::string::npos) {
        c_directive[at] = 'l';
      }
      for (double value : values) {
        SCOPED_TRACE(testing::Message() << directive << " lf of " << value);
        compare(shown(value, directive + " lf"), c_formatted(c_directive + " lf", value));
      }
    }
  }
  EXPECT_GT(compared, 40000);
}

TEST(Conversion, IntegersAsTheCLibraryWritesThemAtTheirOwnWidth) {
  const std::int32_t longs[] = {0, 1, -1, 42, -42, 1234567, INT32_MIN, INT32_MAX};
  for (const std::string& directive : directives("l", "di")) {
    for (std::int32_t value : longs) {
      SCOPED_TRACE(testing::Message() << directive << " of " << value);
      EXPECT_EQ(shown(value, directive), grouped(c_formatted(directive, static_cast<long>(value))));
    }
  }
  const std::uint32_t ulongs[] = {0, 1, 8, 255, 4096, 1234567, 2147483648u, UINT32_MAX};
  for (const std::string& directive : directives("l", "ouxX")) {
    const std::string format = directive + " lu";  // kind 7: the "u" makes it unsigned long
    const bool hex = directive.back() == 'x' || directive.back() == 'X';
    for (std::uint32_t value : ulongs) {
      SCOPED_TRACE(testing::Message() << format << " of " << value);
      const std::string c_text = c_formatted(directive, static_cast<unsigned long>(value));
      EXPECT_EQ(shown(value, format), (hex ? c_text : grouped(c_text)) + " lu");
    }
  }
}

TEST(Conversion, CharactersAndStringsAsTheCLibraryWritesThem) {
  for (const std::string& directive : directives("", "s")) {
    for (const char* text : {"", "bolt", "countersink"}) {
      SCOPED_TRACE(testing::Message() << directive << " of " << text);
      EXPECT_EQ(shown(std::string(text), directive), c_formatted(directive, text));
    }
  }
  for (const std::string& directive : directives("", "c")) {
    SCOPED_TRACE(directive);
    EXPECT_EQ(shown('y', directive), c_formatted(directive, 'y'));
  }
}

}  // namespace
