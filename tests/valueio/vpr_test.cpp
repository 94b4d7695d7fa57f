#include <gtest/gtest.h>
#include <valueio/valueio.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <sstream>

#include "c_stream.h"

namespace {

template <typename T>
struct ShowRow {
  int line;
  T value;
  const char* format;
  std::string want;
};

// What vpr writes for a run-time format text, through a C stream and a C++ stream alike.
template <typename T>
std::string shown(const T& value, std::string_view format, std::string_view label = "") {
  std::ostringstream out;
  valueio::vpr(label, value, format, out);
  const testing_c_stream::TempFile file;
  valueio::vpr(label, value, format, file.get());
  EXPECT_EQ(file.text(), out.str()) << "the C stream and the C++ stream disagree";
  EXPECT_EQ(valueio::format(label, value, format), out.str())
      << "the string and the stream disagree";
  return out.str();
}

template <typename T, std::size_t N>
void expect_shown(const ShowRow<T> (&rows)[N]) {
  for (const ShowRow<T>& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line << ": \"" << row.format << '"');
    EXPECT_EQ(shown(row.value, row.format), row.want);
  }
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every digit of the double 1e300, grouped.
const std::string k1e300 =
    "1,000,000,000,000,000,052,504,760,255,204,420,248,704,468,581,108,159,154,915,854,115,511,"
    "802,457,988,908,195,786,371,375,080,447,864,043,704,443,832,883,878,176,942,523,235,360,"
    "430,575,644,792,184,786,706,982,848,387,200,926,575,803,737,830,233,794,788,090,059,368,"
    "953,234,970,799,945,081,119,038,967,640,880,074,652,742,780,142,494,579,258,788,820,056,"
    "842,838,115,669,472,196,386,865,459,400,540,160";

TEST(Vpr, DoublesWithTheFewestDecimalsAndGroupedThousands) {
  const ShowRow<double> rows[] = {
      {__LINE__, 60.0, "lf", "60"},
      {__LINE__, 0.5, "lf", "0.5"},
      {__LINE__, 0.6, "lf", "0.6"},
      {__LINE__, 1234567.0, "lf", "1,234,567"},
      {__LINE__, -1234.5, "lf", "-1,234.5"},
      {__LINE__, -123.0, "lf", "-123"},
      {__LINE__, 1.0 / 3, "lf", "0.333333333"},
      {__LINE__, 1e-10, "lf", "0"},
      {__LINE__, 12345.678901234, "lg", "12,345.6789"},  // "%.10lg" when no fewer digits reproduce
      {__LINE__, 2.5, "%.3lf", "2.500"},                 // used as written, no decimals search
      {__LINE__, 12345.0, "%9.1lf", "  12,345.0"},
      {__LINE__, 1234.5, "%-10.1lf|", "1,234.5    |"},  // grouped after padding
      {__LINE__, 2.5, "%.2lf%%", "2.50%"},
      {__LINE__, 99.5, "Load %.1lf%%", "Load 99.5%"},
      {__LINE__, 1234.5, "lf mm2", "1,234.5 mm2"},  // digits of trailing text are never grouped
      {__LINE__, 60.0, "lf mm2", "60 mm2"},
      {__LINE__, 1e300, "lf", k1e300},  // shown whole: every digit of the double, grouped
      // Numbers longer than the library's 512-byte buffer are grouped as well.
      {__LINE__, 1e300, "%.300lf", k1e300 + "." + std::string(300, '0')},
      {__LINE__, 123456789.0, "%700.2lf", std::string(688, ' ') + "123,456,789.00"},
  };
  expect_shown(rows);
}

// A value exactly halfway between two results of its precision goes to the even one, as printf
// writes it, whichever way its digits are made: where the result and the bits cut off fit 64
// bits (from 2^-11 up), where the value lies below that, and where the result is past 64 bits.
TEST(Vpr, ExactTiesInFixedNotationGoToTheEvenDigit) {
  const ShowRow<double> rows[] = {
      {__LINE__, 0x3p-3, "%.2lf", "0.38"},
      {__LINE__, 0x1p-3, "%.2lf", "0.12"},
      {__LINE__, 0x3p-13, "%.12lf", "0.000366210938"},
      {__LINE__, -0x3p-13, "%.12lf", "-0.000366210938"},
      {__LINE__, 0x1p-14, "%.13lf", "0.0000610351562"},
      {__LINE__, -0x1p-14, "%.13lf", "-0.0000610351562"},
      {__LINE__, 0x1p-30, "%.29lf", "0.00000000093132257461547851562"},
  };
  expect_shown(rows);
}

TEST(Vpr, ExponentResultsInEngineeringNotation) {
  const ShowRow<double> rows[] = {
      {__LINE__, 60.0, "le", "60 E0"},
      {__LINE__, 12345.678, "le", "12.345678 E3"},
      {__LINE__, 0.000123, "le", "123 E-6"},
      {__LINE__, 0.00012345, "le", "123.45 E-6"},
      {__LINE__, -0.0042, "le", "-4.2 E-3"},
      {__LINE__, 12000.0, "le", "12 E3"},
      {__LINE__, 1234567.0, "lE", "1.234567 E6"},
      {__LINE__, 1e-10, "%lg", "100 E-12"},
      {__LINE__, 1e20, "lg", "100 E18"},  // a bare "g" whose text takes an exponent
      // Where "g" takes an exponent from below, as printf's does: a decimal exponent of -4,
      // counted after the rounding to its precision, stays fixed; -5 does not.
      {__LINE__, 0.0001234, "%lg", "0.0001234"},
      {__LINE__, 0.0001, "%lg", "0.0001"},
      {__LINE__, -0.0001234, "lg", "-0.0001234"},
      {__LINE__, 0.00012345678, "%.3lg", "0.000123"},
      {__LINE__, 0.0001234, "%10.3lg", "  0.000123"},
      {__LINE__, 0.00009996, "%.3lg", "0.0001"},  // rounded up to an exponent of -4
      {__LINE__, 0.0000999, "%.3lg", "99.9 E-6"},
      {__LINE__, 0.00001234, "%lg", "12.34 E-6"},
      {__LINE__, 0.00001234, "%.3lg", "12.34 E-6"},
      {__LINE__, 0.00001, "%lG", "10 E-6"},
      {__LINE__, 12345.678901234, "le", "12.345678901 E3"},
      {__LINE__, 2.5, "lf deg", "2.5 E0 deg"},  // the "e" of "deg" counts as an exponent
      {__LINE__, 2.5, "%.2lf deg", "2.5 E0 deg"},
      {__LINE__, 2.5, "Speed %.1lf", "Speed 2.5 E0"},
      {__LINE__, 1234.5, "%.3le%%", "1.2345 E3%"},
      // Zero, a mantissa that rounds up to 1000, subnormals and the largest double.
      {__LINE__, 0.0, "le", "0 E0"},
      {__LINE__, -0.0, "le", "0 E0"},
      {__LINE__, 0.0, "lf deg", "0 E0 deg"},
      {__LINE__, 1e21, "le", "1 E21"},
      {__LINE__, 999.9999999999, "le", "1 E3"},
      {__LINE__, -999.9999999999, "le", "-1 E3"},
      {__LINE__, 5e-324, "le", "4.940656458 E-324"},
      {__LINE__, 2.2250738585072014e-308, "le", "22.250738585 E-309"},
      {__LINE__, std::numeric_limits<double>::max(), "le", "179.769313486 E306"},
      // Exponents found exactly, not by the platform's log10, next to powers of ten.
      {__LINE__, 1e23, "le", "100 E21"},  // the double nearest 10^23 lies below it
      {__LINE__, 1e-5, "le", "10 E-6"},
      {__LINE__, 1000.0, "le", "1 E3"},
      {__LINE__, 999.9999999999999, "le", "1 E3"},
      {__LINE__, 924477280121.0, "lG", "924.47728012 E9"},
      // The mantissa's product rounded once to a double where the arithmetic is wider (x87):
      // rounded to 64 bits first, it showed "-803.259247218 E-147".
      {__LINE__, -0x1.40f82a34523e1p-479, "le", "-803.259247217 E-147"},
      // Infinities and NaN are left as the C library writes them.
      {__LINE__, kInf, "le", "inf"},
      {__LINE__, -kInf, "lf deg", "-inf deg"},
      {__LINE__, kNaN, "lf deg", "nan deg"},
      {__LINE__, kInf, "%8.2lE", "     INF"},
  };
  expect_shown(rows);
}

TEST(Vpr, SingleRealsAreWorkedInSinglePrecision) {
  const ShowRow<float> rows[] = {
      {__LINE__, 0.6f, "f", "0.6"},
      {__LINE__, 12345.678f, "e", "12.345677 E3"},
      {__LINE__, 12345.678f, "f", "12,345.678"},
      {__LINE__, 2.5f, "d deg", "2.5 E0g"},  // kind 8; "deg" supplies the letter "e", "g" trails
      {__LINE__, std::numeric_limits<float>::denorm_min(), "e", "1.4012985 E-45"},
      {__LINE__, 1.40998144e10f, "e", "14.099815 E9"},  // worked in double: 14.099814
      {__LINE__, 1.3826837e18f, "e", "1.3826838 E18"},  // rounded from a double: 1.3826837
      {__LINE__, 2.5f, "%8.3f", "   2.500"},
      {__LINE__, 0.0001234f, "%g", "0.0001234"},  // "g" fixed at a decimal exponent of -4
      {__LINE__, 0.0001234f, "%.3g", "0.000123"},
      {__LINE__, 0.00001234f, "g", "12.34 E-6"},
  };
  expect_shown(rows);
}

TEST(Vpr, IntegersCharactersAndStrings) {
  const ShowRow<std::int16_t> shorts[] = {
      {__LINE__, 12345, "d", "12,345"},
      {__LINE__, -1, "d", "-1"},
      {__LINE__, -12345, "i", "-12,345"},
      {__LINE__, 12345, "hd", "12345"},  // kind 2: no groups
      {__LINE__, 12345, "%8d", "   12,345"},
      {__LINE__, 1234, "%+d", "+1,234"},
      {__LINE__, -1, "%x d", "ffff d"},
      {__LINE__, -1, "%hx d", "ffff d"},
      {__LINE__, 50, "%d to 90%%", "50 to 90%"},  // "%%" after literal text
  };
  expect_shown(shorts);
  const ShowRow<std::uint16_t> ushorts[] = {
      {__LINE__, 65535, "u", "65,535"},
      {__LINE__, 65535, "hu", "65535"},
  };
  expect_shown(ushorts);
  const ShowRow<std::int32_t> longs[] = {
      {__LINE__, 1234567, "ld", "1,234,567"},
      {__LINE__, -2147483647 - 1, "ld", "-2,147,483,648"},
      {__LINE__, 1234567, "%lld", "1,234,567"},
      // The leading group's digits at each count.
      {__LINE__, 9, "ld", "9"},
      {__LINE__, 10, "ld", "10"},
      {__LINE__, 99, "ld", "99"},
      {__LINE__, 100, "ld", "100"},
      {__LINE__, 999, "ld", "999"},
      {__LINE__, 1000, "ld", "1,000"},
  };
  expect_shown(longs);
  const ShowRow<std::uint32_t> ulongs[] = {
      {__LINE__, 4294967295u, "lu", "4,294,967,295"},
  };
  expect_shown(ulongs);
  const ShowRow<char> chars[] = {
      {__LINE__, 'y', "c", "y"},
      {__LINE__, 'A', "%d c", "65 c"},
      {__LINE__, 'y', "[%3c]", "[  y]"},
  };
  expect_shown(chars);
  const ShowRow<std::string> strings[] = {
      {__LINE__, "bolt", "s", "bolt"},
      {__LINE__, "bolt", "%-6s|", "bolt  |"},
      {__LINE__, "100%", "s", "100%"},  // the value is never read as a format
      {__LINE__, std::string(300, 'x'), "s", std::string(300, 'x')},
  };
  expect_shown(strings);
}

TEST(Vpr, IntegersAtTheirOwnWidthAndHexNeverGrouped) {
  const ShowRow<std::int16_t> shorts[] = {
      {__LINE__, -1, "%x in", "ffff in"},    {__LINE__, -256, "%X id", "FF00 id"},
      {__LINE__, -1, "%o in", "177,777 in"}, {__LINE__, -1, "%hx hd", "ffff hd"},
      {__LINE__, -1, "%hhx hd", "ff hd"},    {__LINE__, 300, "%hhd", "44"},
      {__LINE__, 123, "%08d", "00,000,123"}, {__LINE__, 0x1234, "%#x d", "0x1234 d"},
  };
  expect_shown(shorts);
  const ShowRow<std::uint16_t> ushorts[] = {
      {__LINE__, 32768, "%d u", "-32,768 u"},
      {__LINE__, 65535, "%hhd u", "-1 u"},
  };
  expect_shown(ushorts);
  const ShowRow<std::int32_t> longs[] = {
      {__LINE__, -1, "%lx id", "ffffffff id"},
      {__LINE__, -2, "%lX id", "FFFFFFFE id"},
      {__LINE__, -1, "%lo id", "37,777,777,777 id"},
      {__LINE__, -1, "%llx id", "ffffffff id"},
      {__LINE__, 0x1234abcd, "%lx d", "1234abcd d"},
      {__LINE__, 0x12345678, "%#lx d", "0x12345678 d"},
      {__LINE__, 1234567, "Li", "1,234,567"},  // a bare "L" is "l" for integers
      {__LINE__, -5, "Ld in", "-5 in"},
  };
  expect_shown(longs);
  const ShowRow<std::uint32_t> ulongs[] = {
      {__LINE__, 2147483648u, "%d lu", "-2,147,483,648 lu"},
      {__LINE__, 2147483648u, "%ld lu", "-2,147,483,648 lu"},
      {__LINE__, 4000000000u, "Lu", "4,000,000,000"},
      {__LINE__, 42u, "%lX lu", "2A lu"},
      {__LINE__, 43u, "%lX lu", "2B lu"},
      {__LINE__, 44u, "%lX lu", "2C lu"},
  };
  expect_shown(ulongs);
  const ShowRow<char> chars[] = {
      {__LINE__, static_cast<char>(-1), "%x c", "ffff c"},
      {__LINE__, static_cast<char>(-1), "%d c", "-1 c"},
  };
  expect_shown(chars);
  const ShowRow<double> reals[] = {
      {__LINE__, 1.0, "%a lf", "0x1p+0 lf"},
      {__LINE__, 1.0, "%La lf", "0x1p+0 lf"},  // a shown value is a double at most
      {__LINE__, 4096.0, "%A lf", "0X1P+12 lf"},
      {__LINE__, 1.0, "%#.0la ft", "0x1.p+0 ft"},
      {__LINE__, 1.0, "%010la ft", "0x00001p+0 ft"},  // the zeros go after the "0x"
  };
  expect_shown(reals);
}

// A literal is parsed by the compiler, a run-time text when the call runs: both show the same.
#define EXPECT_LITERAL_SHOWS_AS_RUN_TIME_TEXT(value, literal)              \
  do {                                                                     \
    std::ostringstream out;                                                \
    valueio::vpr("L", value, literal, out);                                \
    EXPECT_EQ(out.str(), shown(value, literal, "L")) << "\"" literal "\""; \
  } while (false)

TEST(Vpr, LiteralsShowWhatRunTimeTextsShow) {
  EXPECT_LITERAL_SHOWS_AS_RUN_TIME_TEXT(0.6, "lf");
  EXPECT_LITERAL_SHOWS_AS_RUN_TIME_TEXT(1234567.0, "lf mm2\n");
  EXPECT_LITERAL_SHOWS_AS_RUN_TIME_TEXT(12345.678, "le");
  EXPECT_LITERAL_SHOWS_AS_RUN_TIME_TEXT(2.5, "Speed %.1lf%%");
  EXPECT_LITERAL_SHOWS_AS_RUN_TIME_TEXT(12345.678f, "\ne");
  EXPECT_LITERAL_SHOWS_AS_RUN_TIME_TEXT(std::int16_t{-1}, "%-8hhx| d");
  EXPECT_LITERAL_SHOWS_AS_RUN_TIME_TEXT(std::int32_t{1234567}, "Ld");
  EXPECT_LITERAL_SHOWS_AS_RUN_TIME_TEXT(std::uint32_t{4294967295u}, "%+'12lu");
  EXPECT_LITERAL_SHOWS_AS_RUN_TIME_TEXT('y', "[%3c]");
  EXPECT_LITERAL_SHOWS_AS_RUN_TIME_TEXT(std::string("bolt"), "%-6s|");
}

TEST(Vpr, LabelsAndLineEnds) {
  EXPECT_EQ(shown(2.5, "lf", "Width"), "Width = 2.5");
  EXPECT_EQ(shown(2.5, "lf\n", "Width"), "Width = 2.5\n");
  EXPECT_EQ(shown(2.5, "\nlf"), "2.5\n");  // the line feed before the letter is not used
  EXPECT_EQ(shown(2.5, "%.1lf\n"), "2.5\n");
  EXPECT_EQ(shown(2.5, "\n%.1lf"), "\n2.5");
}

TEST(Vpr, MisuseWritesOnlyTheErrorLine) {
  EXPECT_EQ(shown(2.5, "x", "Width"), "cf ERROR\nvpr ERROR\n");
  EXPECT_EQ(shown(std::int16_t{1}, "h"), "cf ERROR\nvpr ERROR\n");
  const ShowRow<double> doubles[] = {
      {__LINE__, 2.5, "d", "vpr ERROR\n"},       // kind 4 is a std::int16_t
      {__LINE__, 2.5, "f", "vpr ERROR\n"},       // kind 8 is a float
      {__LINE__, 2.5, "lf sec", "vpr ERROR\n"},  // kind 0
      {__LINE__, 2.5, "%s lf", "vpr ERROR\n"},     {__LINE__, 2.5, "%d lf", "vpr ERROR\n"},
      {__LINE__, 2.5, "%lf%n", "vpr ERROR\n"},     {__LINE__, 2.5, "%lf %lf", "vpr ERROR\n"},
      {__LINE__, 2.5, "%*lf", "vpr ERROR\n"},      {__LINE__, 2.5, "%.*lf", "vpr ERROR\n"},
      {__LINE__, 2.5, "%1$lf", "vpr ERROR\n"},     {__LINE__, 2.5, "%hlf", "vpr ERROR\n"},
      {__LINE__, 2.5, "%llf", "vpr ERROR\n"},      {__LINE__, 2.5, "%p lf", "vpr ERROR\n"},
      {__LINE__, 2.5, "%lf%", "vpr ERROR\n"},      {__LINE__, 2.5, "%99999lf", "vpr ERROR\n"},
      {__LINE__, 2.5, "%.99999lf", "vpr ERROR\n"},
  };
  expect_shown(doubles);
  const ShowRow<std::int16_t> shorts[] = {
      {__LINE__, 1, "%s d", "vpr ERROR\n"},
      {__LINE__, 1, "%c d", "vpr ERROR\n"},  // kind 0: a char
      {__LINE__, 1, "%f d", "vpr ERROR\n"},  // kind 8: a float
      {__LINE__, 1, "%Ld", "vpr ERROR\n"},
      {__LINE__, 1, "%jd", "vpr ERROR\n"},
      {__LINE__, 1, "%n d", "vpr ERROR\n"},
      {__LINE__, 1, "ld", "vpr ERROR\n"},    // kind 6 is a std::int32_t
      {__LINE__, 1, "%a d", "vpr ERROR\n"},  // a real letter
  };
  expect_shown(shorts);
  const ShowRow<char> chars[] = {
      {__LINE__, 'x', "%lc", "vpr ERROR\n"},
      {__LINE__, 'x', "%s c", "vpr ERROR\n"},
  };
  expect_shown(chars);
  const ShowRow<std::string> strings[] = {
      {__LINE__, "x", "%ls", "vpr ERROR\n"},
      {__LINE__, "x", "%s%s", "vpr ERROR\n"},
      {__LINE__, "x", "%d s", "vpr ERROR\n"},
  };
  expect_shown(strings);
  EXPECT_EQ(shown(1234567, "d"), "vpr ERROR\n");  // an int is a std::int32_t: "ld"
}

// A program's locale changes nothing: the library writes and reads in the "C" conventions.
TEST(Locale, ACommaDecimalLocaleChangesNothing) {
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale here";
  char c_text[16];
  std::snprintf(c_text, sizeof c_text, "%.1f", 2.5);
  EXPECT_STREQ(c_text, "2,5");  // the locale is in force for the C library
  EXPECT_EQ(shown(1234.5, "lg"), "1,234.5");
  EXPECT_EQ(shown(1234.5, "%.2lf"), "1,234.50");
  EXPECT_EQ(shown(2.5, "lF"), "2.5");
  EXPECT_EQ(shown(12345.678, "le"), "12.345678 E3");
  EXPECT_EQ(shown(std::int32_t{1234567}, "%'ld"), "1,234,567");
  std::istringstream in("82.5\n");
  std::ostringstream out;
  double angle = 0;
  valueio::vin("Angle", angle, "lf", 60.0, "deg", in, out);
  EXPECT_EQ(angle, 82.5);
  std::setlocale(LC_ALL, "C");
}

}  // namespace
