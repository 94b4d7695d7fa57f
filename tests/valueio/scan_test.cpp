#include <gtest/gtest.h>
#include <valueio/valueio.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <utility>

#include "quotient.h"
#include "sweep.h"

namespace {

template <typename T>
bool same(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    return std::memcmp(&a, &b, sizeof a) == 0;  // a zero's sign counts
  } else {
    return a == b;
  }
}

// What the variable holds before each row: a row that reads nothing leaves it so.
template <typename T>
T untouched() {
  if constexpr (std::same_as<T, std::string>) {
    return "untouched";
  } else {
    return T{7};
  }
}

template <typename T>
struct ScanRow {
  int line;
  std::string text;
  const char* format;
  T value;             // what the variable holds afterwards
  std::ptrdiff_t end;  // where ptr points, from the start of the text
  std::errc ec = {};
};

template <typename T, std::size_t N>
void expect_scanned(const ScanRow<T> (&rows)[N]) {
  for (const ScanRow<T>& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    T value = untouched<T>();
    const std::from_chars_result result = valueio::scan(row.text, value, std::string(row.format));
    EXPECT_TRUE(same(value, row.value)) << value;
    EXPECT_EQ(result.ptr - row.text.data(), row.end);
    EXPECT_EQ(result.ec, row.ec);
  }
}

std::string repeated(std::string_view text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::errc kNone = std::errc::invalid_argument;

TEST(Scan, DoublesAsVinReadsThem) {
  const ScanRow<double> rows[] = {
      {__LINE__, "82.5", "lf", 82.5, 4},
      {__LINE__, "\t 0.75in", "lf", 0.75, 6},
      {__LINE__, "1e", "lf", 1.0, 1},  // a partial exponent is not part of the value
      {__LINE__, "1e+x", "lf", 1.0, 1},
      {__LINE__, "1.5e3x", "lf", 1500.0, 5},
      {__LINE__, "82deg", "lf", 82.0, 2},
      {__LINE__, "1e999", "lf", kInf, 5},
      {__LINE__, "-1e999", "lf", -kInf, 6},
      {__LINE__, "0x1p3", "lf", 8.0, 5},
      {__LINE__, "0x1p", "lf", 1.0, 3},
      {__LINE__, "-infinity", "lf", -kInf, 9},
      // Digits grouped in threes, as vpr shows them: read whole, with a fraction but no exponent.
      {__LINE__, "1,500.5", "lf", 1500.5, 7},
      {__LINE__, "-1,234.5", "lf", -1234.5, 8},
      {__LINE__, " 1,234", "lf", 1234.0, 6},
      {__LINE__, "+1,234,567.25", "lf", 1234567.25, 13},
      {__LINE__, "1,234.", "lf", 1234.0, 6},
      {__LINE__, "1,234e5", "lf", 1234.0, 5},
      {__LINE__, "1,500 E3", "lf", 1500.0, 5},
      {__LINE__, "1" + repeated(",000", 100), "lf", 1e300, 401},
      // Not grouped so: a decimal comma where the digits after it end the number there.
      {__LINE__, "1,5", "lf", 1.5, 3},
      {__LINE__, "0,25", "lf", 0.25, 4},
      {__LINE__, "1,5000", "lf", 1.5, 6},
      {__LINE__, "1234,567", "lf", 1234.567, 8},
      {__LINE__, "-0,123", "lf", -0.123, 6},
      {__LINE__, "01,234", "lf", 1.234, 6},
      // Else the number ends at its first comma, as scanf's does.
      {__LINE__, "1,234,56", "lf", 1.0, 1},
      {__LINE__, "1,234,", "lf", 1.0, 1},
      {__LINE__, "1,234,5678", "lf", 1.0, 1},
      {__LINE__, "0,001,234", "lf", 0.0, 1},
      {__LINE__, "1,\n234", "lf", 1.0, 1},
      // Engineering notation, rounded once from the decimal text: multiplying the mantissa by
      // the power of ten would give 4349999999999.9995 and 1.1000000000000001e-09.
      {__LINE__, "12.345678 E3", "lf", 12345.678, 12},
      {__LINE__, "4.35 E12", "lf", 4.35e12, 8},
      {__LINE__, "1.1 E-9", "lf", 1.1e-9, 7},
      {__LINE__, "123 E-6", "lf", 123e-6, 7},
      {__LINE__, "-12 E3x", "lf", -12000.0, 6},
      {__LINE__, "0 E0", "lf", 0.0, 4},
      {__LINE__, "1 E999", "lf", kInf, 6},
      // Not engineering notation: the number alone.
      {__LINE__, "12 E", "lf", 12.0, 2},
      {__LINE__, "12 E-", "lf", 12.0, 2},
      {__LINE__, "12 e3", "lf", 12.0, 2},
      {__LINE__, "12 E+3", "lf", 12.0, 2},
      {__LINE__, "12  E3", "lf", 12.0, 2},
      {__LINE__, "12\tE3", "lf", 12.0, 2},
      {__LINE__, "1e E3", "lf", 1.0, 1},
      {__LINE__, "1e2 E3", "lf", 100.0, 3},
      {__LINE__, "0x1 E3", "lf", 1.0, 3},
      {__LINE__, "inf E3", "lf", kInf, 3},
      {__LINE__, "12 E\n3", "lf", 12.0, 2},
      // A line feed or a NUL ends the text as its end does.
      {__LINE__, "8\n9", "lf", 8.0, 1},
      {__LINE__,
       std::string("8\0"
                   "9",
                   3),
       "lf", 8.0, 1},
      {__LINE__, "\n8", "lf", 7.0, 0, kNone},
      {__LINE__,
       std::string("\0"
                   "8",
                   2),
       "lf", 7.0, 0, kNone},
      // No value: the variable as it was.
      {__LINE__, "", "lf", 7.0, 0, kNone},
      {__LINE__, "   ", "lf", 7.0, 0, kNone},
      {__LINE__, "abc", "lf", 7.0, 0, kNone},
      {__LINE__, "-.", "lf", 7.0, 0, kNone},
      {__LINE__, "infinit", "lf", 7.0, 0, kNone},  // a partial word fails the whole text
      {__LINE__, "0x", "lf", 7.0, 0, kNone},
      {__LINE__, ",500", "lf", 7.0, 0, kNone},
  };
  expect_scanned(rows);
}

// A hexadecimal number ends where its longest valid prefix does: an exponent wants a mantissa
// digit before it and a digit of its own after it. Through scan with a run-time text and a
// literal one, as a double and as a float, and through vin, which takes the same value from
// its line.
TEST(Scan, HexadecimalsEndAtTheirLongestValidPrefix) {
  const struct {
    int line;
    const char* text;
    double value;
    std::ptrdiff_t end;
    std::errc ec = {};
  } rows[] = {
      {__LINE__, "0x1p3", 8.0, 5},
      {__LINE__, "0X1P-2", 0.25, 6},
      {__LINE__, "0x1p", 1.0, 3},
      {__LINE__, "0x1p+", 1.0, 3},
      {__LINE__, "0x10", 16.0, 4},
      {__LINE__, "0x.8", 0.5, 4},
      {__LINE__, "0x.e1", 0xe1p-8, 5},  // "e" is a digit here
      {__LINE__, "0x1.8p1", 3.0, 7},
      {__LINE__, "-0x1p-1074", -0x1p-1074, 10},
      {__LINE__, "0x1 E3", 1.0, 3},
      {__LINE__, "0x5/8", 5.0, 3},
      // A zero digit is a digit: the exponent is taken.
      {__LINE__, "0x0.p1", 0.0, 6},
      {__LINE__, "0x.0p1", 0.0, 6},
      // No digit before the exponent: the number is "0x.", a zero.
      {__LINE__, "0x.", 0.0, 3},
      {__LINE__, "0x.p1", 0.0, 3},
      {__LINE__, "-0x.p-1", -0.0, 4},
      {__LINE__, "0X.P1", 0.0, 3},
      // No digit nor point after the "0x": no value.
      {__LINE__, "0x", 7.0, 0, kNone},
      {__LINE__, "0xg", 7.0, 0, kNone},
      {__LINE__, "0xp1", 7.0, 0, kNone},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line << " \"" << row.text << '"');
    const std::string_view text = row.text;
    double by_runtime = 7.0;
    double by_literal = 7.0;
    float single = 7.0f;
    for (const std::from_chars_result& result :
         {valueio::scan(text, by_runtime, std::string("lf")), valueio::scan(text, by_literal, "lf"),
          valueio::scan(text, single, "f")}) {
      EXPECT_EQ(result.ptr - text.data(), row.end);
      EXPECT_EQ(result.ec, row.ec);
    }
    EXPECT_TRUE(same(by_runtime, row.value)) << by_runtime;
    EXPECT_TRUE(same(by_literal, row.value)) << by_literal;
    EXPECT_TRUE(same(single, static_cast<float>(row.value))) << single;
    double asked = 0.5;
    std::istringstream in(std::string(text) + "\n");
    std::ostringstream prompt;
    valueio::vin("Q", asked, "lf", 7.0, "", in, prompt);
    EXPECT_TRUE(same(asked, row.value)) << asked;
  }
}

TEST(Scan, SingleReals) {
  const ScanRow<float> rows[] = {
      {__LINE__, "12.345678 E3", "f", 12345.678f, 12},
      {__LINE__, "-1,234.5", "f", -1234.5f, 8},
      {__LINE__, "1,5", "f", 1.5f, 3},
      {__LINE__, "1e39", "f", std::numeric_limits<float>::infinity(), 4},
      {__LINE__, "x", "f", 7.0f, 0, kNone},
  };
  expect_scanned(rows);
}

// A plain decimal as strtod and strtof read it, value and end, through a literal text and a
// run-time one alike; no value where they read none. Such a text is read straight from memory
// while its digits and its power of ten are exact in the type, and by the general reader past
// that: either way to the same value.
template <typename Real>
void expect_read_as_strtod_reads(const std::string& text) {
  SCOPED_TRACE(testing::Message() << '"' << text << "\" as a "
                                  << (std::is_same_v<Real, float> ? "float" : "double"));
  constexpr bool kSingle = std::is_same_v<Real, float>;
  char* c_end = nullptr;
  Real want;
  Real literal = 7;
  std::from_chars_result by_literal;
  if constexpr (kSingle) {
    want = std::strtof(text.c_str(), &c_end);
    by_literal = valueio::scan(text, literal, "f");
  } else {
    want = std::strtod(text.c_str(), &c_end);
    by_literal = valueio::scan(text, literal, "lf");
  }
  const bool none = c_end == text.c_str();
  Real runtime = 7;
  const std::from_chars_result by_runtime =
      valueio::scan(text, runtime, std::string(kSingle ? "f" : "lf"));
  for (const auto& [result, value] :
       {std::pair{by_literal, literal}, std::pair{by_runtime, runtime}}) {
    EXPECT_TRUE(same(value, none ? Real{7} : want)) << value << " for " << want;
    EXPECT_EQ(result.ptr - text.data(), none ? 0 : c_end - text.c_str());
    EXPECT_EQ(result.ec, none ? std::errc::invalid_argument : std::errc{});
  }
}

TEST(Scan, PlainDecimalsAtTheEdgesOfTheExactProduct) {
  const char* const texts[] = {
      // The digits as one integer, exact up to 2^53 in a double and 2^24 in a float.
      "9007199254740992",
      "9007199254740993",
      "9007199254740995",
      "90071992547409.93",
      "900719925474099.5",
      "-9007199254740993.",
      "16777216",
      "16777217",
      "1677721.7",
      "16777219",
      // At most 19 digits in all, leading and trailing zeros counted: 2^64 and more do not fit.
      "1234567890123456789",
      "18446744073709551616",
      "0.18446744073709551617",
      "12345678901234567890",
      "0.000000000000000001",
      "0.0000000000000000001",
      "0.000000000000000000",
      "0.0000000000000000000",
      "100000000000000000",
      "1000000000000000000",
      "10000000000000000000",
      "1.000000000000000000",
      "1.0000000000000000000",
      "0000000000000000001.5",
      "7.205759403792794e16",
      // Powers of ten exact up to 10^22 in a double and 10^10 in a float.
      "0.1",
      "0.3",
      "0.12345678",
      "0.0000000001",
      "0.00000000001",
      "1.0000000001",
      "3.4028235",
      "0.000000000000000003",
      "8.2",
      "1e22",
      "1e23",
      "1e-10",
      "1e-11",
      // Blanks, signs, a point alone at either end, and the ends the number may have.
      "82.5",
      " 82.5",
      "\t\v\f\r-82.5",
      "+0.75",
      "-0",
      "-0.0",
      "5.",
      ".5",
      "-.5",
      "0.",
      ".",
      "-",
      "+.",
      "00.10",
      "1.2.3",
      "82.5|",
      "82.5;x",
      "82.5a",
      "82.5\n9",
      "4.0+1",
      "--5",
      "+-5",
  };
  for (const char* text : texts) {
    expect_read_as_strtod_reads<double>(text);
    expect_read_as_strtod_reads<float>(text);
  }
}

TEST(Scan, RandomPlainDecimalsReadAsStrtodReadsThem) {
  std::mt19937_64 random(20261226);
  const auto below = [&random](std::uint64_t n) { return static_cast<std::size_t>(random() % n); };
  const auto digits = [&](std::size_t most) {
    std::string run(below(most + 1), '0');
    const bool zeros = below(4) == 0;
    for (char& c : run) c = zeros && below(2) == 0 ? '0' : static_cast<char>('0' + below(10));
    return run;
  };
  constexpr const char* kBefore[] = {"", "", "", " ", "-", "+", "\t-"};
  constexpr const char* kAfter[] = {"", "", "", "|", ";", ".", "\n", "a"};
  for (int i = 0; i < sweep::count(100000); ++i) {
    std::string text = kBefore[below(std::size(kBefore))] + digits(12);
    if (below(4) != 0) text += "." + digits(12);
    text += kAfter[below(std::size(kAfter))];
    expect_read_as_strtod_reads<double>(text);
    expect_read_as_strtod_reads<float>(text);
    if (testing::Test::HasFailure()) return;
  }
}

// Fractions of an inch, as a shop writes them: simple or mixed, rounded once from the exact
// quotient to the variable's own type.
TEST(Scan, FractionsAsInchSizesAreWritten) {
  const std::string twenty = "12345678901234567890";  // a part of 20 digits is not a fraction's
  const ScanRow<double> doubles[] = {
      {__LINE__, "5/8", "lf", 0.625, 3},
      {__LINE__, "17/64", "lf", 0.265625, 5},
      {__LINE__, "-3/4", "lf", -0.75, 4},
      {__LINE__, " +5/8", "lf", 0.625, 5},
      {__LINE__, "5/4", "lf", 1.25, 3},  // a simple fraction may be improper
      {__LINE__, "1 1/4", "lf", 1.25, 5},
      {__LINE__, "1-1/4", "lf", 1.25, 5},
      {__LINE__, "-1 1/2", "lf", -1.5, 6},
      {__LINE__, "2-3/8", "lf", 2.375, 5},
      {__LINE__, "0 1/4", "lf", 0.25, 5},
      {__LINE__, "05/08", "lf", 0.625, 5},
      {__LINE__, "0000000000000000000000001/0000000000000000000000004", "lf", 0.25, 51},
      {__LINE__, "-0/4", "lf", -0.0, 4},
      {__LINE__, "-0 0/4", "lf", -0.0, 6},
      // Rounded once: 3 + 4.0 / 7 gives 0x1.c924924924924p1.
      {__LINE__, "3 4/7", "lf", 0x1.c924924924925p1, 5},
      {__LINE__, "3-4/7", "lf", 0x1.c924924924925p1, 5},
      // Ties go to the even neighbour, a remainder past one away from it.
      {__LINE__, "9007199254740993/9007199254740992", "lf", 1.0, 33},
      {__LINE__, "9007199254740995/9007199254740992", "lf", 0x1.0000000000002p0, 33},
      {__LINE__, "90071992547409931/90071992547409920", "lf", 0x1.0000000000001p0, 35},
      {__LINE__, "1 1/9007199254740992", "lf", 1.0, 20},
      {__LINE__, "9007199254740993 0/7", "lf", 9007199254740992.0, 20},
      // Past the bits that the rounding looks at, the remainder alone lifts it off the tie.
      {__LINE__, "9007199254740993 1/9999999999999999999", "lf", 9007199254740994.0, 38},
      // Nineteen digits to a part.
      {__LINE__, "9999999999999999999/1", "lf", 1e19, 21},
      {__LINE__, "1/9999999999999999999", "lf", 0x1.d83c94fb6d2acp-64, 21},
      {__LINE__, "9999999999999999999 9999999999999999998/9999999999999999999", "lf", 1e19, 59},
      // The number ends at the denominator.
      {__LINE__, "5/8 in", "lf", 0.625, 3},
      {__LINE__, "5/8 E3", "lf", 0.625, 3},  // a fraction takes no exponent
      {__LINE__, "1 1/4 E3", "lf", 1.25, 5},
      {__LINE__, "5/8x", "lf", 0.625, 3},
      {__LINE__, "5/8-1/4", "lf", 0.625, 3},
      {__LINE__, "5/8\n9", "lf", 0.625, 3},
      // Not fractions: the number as before.
      {__LINE__, "5/0", "lf", 5.0, 1},
      {__LINE__, "0/0", "lf", 0.0, 1},
      {__LINE__, "5/", "lf", 5.0, 1},
      {__LINE__, "5/x", "lf", 5.0, 1},
      {__LINE__, "5/\n8", "lf", 5.0, 1},
      {__LINE__, "1.5/2", "lf", 1.5, 3},
      {__LINE__, "1/2.5", "lf", 1.0, 1},
      {__LINE__, "1/2/3", "lf", 1.0, 1},
      {__LINE__, "1/2,500", "lf", 1.0, 1},
      {__LINE__, "5/8e3", "lf", 5.0, 1},
      {__LINE__, "5/8E3", "lf", 5.0, 1},
      {__LINE__, "1 5/4", "lf", 1.0, 1},  // a mixed number's fraction is proper
      {__LINE__, "1-5/4", "lf", 1.0, 1},
      {__LINE__, "1 4/4", "lf", 1.0, 1},
      {__LINE__, "1 1/0", "lf", 1.0, 1},
      {__LINE__, "1 1/2.5", "lf", 1.0, 1},
      {__LINE__, "1 1/2e3", "lf", 1.0, 1},
      {__LINE__, "1  1/4", "lf", 1.0, 1},
      {__LINE__, "1\t1/4", "lf", 1.0, 1},
      {__LINE__, "1 /4", "lf", 1.0, 1},
      {__LINE__, "1 -1/4", "lf", 1.0, 1},
      {__LINE__, "1--1/4", "lf", 1.0, 1},
      {__LINE__, "1 1", "lf", 1.0, 1},
      {__LINE__, "1 1 1/4", "lf", 1.0, 1},
      {__LINE__, twenty + "/3", "lf", 12345678901234567890.0, 20},
      {__LINE__, "1/" + twenty, "lf", 1.0, 1},
      {__LINE__, "1 1/" + twenty, "lf", 1.0, 1},
      {__LINE__, "1 " + twenty + "/" + twenty + "1", "lf", 1.0, 1},
      {__LINE__, twenty + " 1/2", "lf", 12345678901234567890.0, 20},
      {__LINE__, "0x5/8", "lf", 5.0, 3},  // decimal digits only
      {__LINE__, "inf/2", "lf", kInf, 3},
      {__LINE__, "1e2/3", "lf", 100.0, 3},
      {__LINE__, "12 E3/4", "lf", 12000.0, 5},
      {__LINE__, "1,500/2", "lf", 1500.0, 5},  // grouped digits
      {__LINE__, "1,500 1/2", "lf", 1500.0, 5},
      {__LINE__, "1,500-1/2", "lf", 1500.0, 5},
      {__LINE__, "1,5/8", "lf", 1.5, 3},  // a decimal comma's number begins none
      {__LINE__, "/4", "lf", 7.0, 0, kNone},
      {__LINE__, "-/4", "lf", 7.0, 0, kNone},
  };
  expect_scanned(doubles);
  const ScanRow<float> floats[] = {
      {__LINE__, "5/8", "f", 0.625f, 3},
      {__LINE__, "-1-1/4", "f", -1.25f, 6},
      {__LINE__, "3 4/7", "f", 25.0f / 7.0f, 5},  // a float's own division rounds once too
      // Through a double, 1 + 2^-24 exactly, the tie that goes to 1.
      {__LINE__, "167772170000000001/167772160000000000", "f", 0x1.000002p0f, 37},
      {__LINE__, "16777217/16777216", "f", 1.0f, 17},
      {__LINE__, "16777217 1/9999999999999999999", "f", 16777218.0f, 30},
      {__LINE__, "5/0", "f", 5.0f, 1},
      {__LINE__, "1 5/4", "f", 1.0f, 1},
      {__LINE__, "12 E3/4", "f", 12000.0f, 5},
  };
  expect_scanned(floats);
  // The integer kinds read no fraction.
  const ScanRow<std::int16_t> shorts[] = {
      {__LINE__, "5/8", "d", 5, 1},
      {__LINE__, "1 1/4", "d", 1, 1},
      {__LINE__, "1-1/4", "d", 1, 1},
  };
  expect_scanned(shorts);
  const ScanRow<std::int32_t> longs[] = {
      {__LINE__, "-17/64", "ld", -17, 3},
  };
  expect_scanned(longs);
}

TEST(Scan, IntegersGroupOnlyForTheKindsThatShowThousands) {
  const ScanRow<std::int16_t> shorts[] = {
      {__LINE__, "1,500", "d", 1500, 5},
      {__LINE__, "1,500.5", "d", 1500, 5},
      {__LINE__, " -1,234", "d", -1234, 7},
      {__LINE__, "65,537", "d", 1, 6},  // the low bits, grouped or not
      {__LINE__, "70000", "d", 4464, 5},
      {__LINE__, "1,5", "d", 1, 1},
      {__LINE__, "-0,123", "d", 0, 2},
      {__LINE__, "01,234", "d", 1, 2},
      {__LINE__, "12 E3", "d", 12, 2},  // engineering notation is the reals'
      {__LINE__, "1,500", "hd", 1, 1},  // kind 2 groups no thousands
      {__LINE__, "- 1", "d", 7, 0, kNone},
      {__LINE__, "", "hd", 7, 0, kNone},
  };
  expect_scanned(shorts);
  const ScanRow<std::uint16_t> ushorts[] = {
      {__LINE__, "65,535", "u", 65535, 6},
      {__LINE__, "1,500", "hu", 1, 1},
      {__LINE__, "-1", "u", 65535, 2},
  };
  expect_scanned(ushorts);
  const ScanRow<std::int32_t> longs[] = {
      {__LINE__, "-2,147,483,648", "ld", -2147483647 - 1, 14},
      {__LINE__, "18,446,744,073,709,551,617", "ld", 1, 26},  // 2^64 + 1
  };
  expect_scanned(longs);
  const ScanRow<std::uint32_t> ulongs[] = {
      {__LINE__, "4,294,967,295 pcs", "lu", 4294967295u, 13},
  };
  expect_scanned(ulongs);
}

TEST(Scan, CharactersAndStrings) {
  const ScanRow<char> chars[] = {
      {__LINE__, " z", "c", ' ', 1},  // the first character, blank or not
      {__LINE__, "1,500", "c", '1', 1},    {__LINE__, "", "c", 7, 0, kNone},
      {__LINE__, "\nz", "c", 7, 0, kNone}, {__LINE__, std::string(1, '\0'), "c", 7, 0, kNone},
  };
  expect_scanned(chars);
  const ScanRow<std::string> strings[] = {
      {__LINE__, "bolt M8\nnut", "s", "bolt M8", 7},
      {__LINE__, "  lead", "s", "  lead", 6},
      {__LINE__, std::string("ab\0cd", 5), "s", "ab", 2},
      {__LINE__, "", "s", "untouched", 0, kNone},
      {__LINE__, "\nnext", "s", "untouched", 0, kNone},
  };
  expect_scanned(strings);
}

TEST(Scan, MisuseOfARunTimeTextReadsAndWritesNothing) {
  const char* const formats[] = {"d", "x", "lf sec", "%lf%n", "%d lf"};
  for (const char* format : formats) {
    SCOPED_TRACE(format);
    double value = 7.0;
    const std::string text = "1";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::from_chars_result result = valueio::scan(text, value, std::string(format));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(result.ec, std::errc::invalid_argument);
    EXPECT_EQ(result.ptr, text.data());
    EXPECT_EQ(value, 7.0);
  }
}

// What vpr shows, scan and vin read back as the value shown, to the end of the text.
TEST(Scan, ReadsBackWhatVprShows) {
  auto expect_read_back = [](const auto& value, const char* format) {
    using T = std::remove_cvref_t<decltype(value)>;
    std::ostringstream shown;
    valueio::vpr("", value, valueio::runtime(format), shown);
    const std::string text = shown.str();
    SCOPED_TRACE(text.substr(0, 60));
    T scanned{};
    const std::from_chars_result result = valueio::scan(text, scanned, valueio::runtime(format));
    EXPECT_TRUE(same(scanned, value));
    EXPECT_EQ(result.ptr, text.data() + text.size());
    T asked{};
    std::istringstream in(text + "\n");
    std::ostringstream prompt;
    valueio::vin("Q", asked, valueio::runtime(format), 0.0, "", in, prompt);
    EXPECT_TRUE(same(asked, value));
  };
  for (const double value : {1234567.0, -1234.5, 0.6, 1e300, -0.0}) expect_read_back(value, "lf");
  for (const double value : {12345.678, 0.000123, -2.5e-7, 1e21, 0.0}) {
    expect_read_back(value, "le");
  }
  expect_read_back(0.25f, "e");
  expect_read_back(-1234.5f, "f");
  expect_read_back(std::int16_t{-32768}, "d");
  expect_read_back(std::uint16_t{65535}, "u");
  expect_read_back(std::int32_t{-2147483647 - 1}, "ld");
  expect_read_back(std::uint32_t{4000000000u}, "lu");
}

// A caller's trailing text that continues a shown number reads back with it, as a fraction as
// a trailing ",500" does as thousands.
TEST(Scan, ATrailingTextThatContinuesTheNumberReadsBackWithIt) {
  struct Row {
    int line;
    double value;
    const char* format;
    std::string shown;
    double read;
    std::ptrdiff_t end;
  };
  const Row rows[] = {
      {__LINE__, 5.0, "lf/8", "5/8", 0.625, 3},
      {__LINE__, 5.0, "lf 1/4", "5 1/4", 5.25, 5},
      {__LINE__, 5.0, "lf-1/4", "5-1/4", 5.25, 5},
      {__LINE__, 1.0, "lf,500", "1,500", 1500.0, 5},
      // Not a fraction: the value shown.
      {__LINE__, 5.5, "lf/8", "5.5/8", 5.5, 3},
      {__LINE__, 1234.0, "lf/8", "1,234/8", 1234.0, 5},
      {__LINE__, 5.0, "lf/0", "5/0", 5.0, 1},
      {__LINE__, 5.0, "lf 5/4", "5 5/4", 5.0, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    const std::string shown = valueio::format(row.value, valueio::runtime(row.format));
    EXPECT_EQ(shown, row.shown);
    double scanned = 7.0;
    const std::from_chars_result result =
        valueio::scan(shown, scanned, valueio::runtime(row.format));
    EXPECT_TRUE(same(scanned, row.read)) << scanned;
    EXPECT_EQ(result.ptr - shown.data(), row.end);
    double asked = 7.0;
    std::istringstream in(shown + "\n");
    std::ostringstream prompt;
    valueio::vin("Q", asked, valueio::runtime(row.format), 0.0, "", in, prompt);
    EXPECT_TRUE(same(asked, row.read)) << asked;
  }
}

// A view need not end at a NUL: the text ends where the view does, and what lies past it in
// memory, here text that would continue the number, is never read. Each view is also copied to
// the end of a buffer of its own size, so that a read past it is one past the buffer, which the
// sanitizer build reports.
TEST(Scan, ReadsNothingPastTheEndOfItsView) {
  const struct {
    int line;
    const char* memory;
    std::size_t size;  // of the view, from the start of memory
    double value;
    std::ptrdiff_t end;
    std::errc ec = {};
  } rows[] = {
      {__LINE__, "  7;", 1, 7.0, 0, kNone},
      {__LINE__, "  7;", 2, 7.0, 0, kNone},
      {__LINE__, " -5;", 1, 7.0, 0, kNone},
      {__LINE__, "7", 0, 7.0, 0, kNone},
      {__LINE__, "-5", 1, 7.0, 0, kNone},
      {__LINE__, ".5", 1, 7.0, 0, kNone},
      {__LINE__, "75", 1, 7.0, 1},
      {__LINE__, "2.55", 3, 2.5, 3},
      {__LINE__, "1e5", 2, 1.0, 1},
      {__LINE__, "1,500", 4, 1.5, 4},  // a decimal comma: "1,500" would be thousands
      {__LINE__, "12 E3", 4, 12.0, 2},
      {__LINE__, "5/8", 2, 5.0, 1},
      {__LINE__, "1 1/4", 4, 1.0, 1},
      {__LINE__, "0x1p3", 4, 1.0, 3},
      {__LINE__, "0x8", 2, 7.0, 0, kNone},
      {__LINE__, "infinity", 3, kInf, 3},
      {__LINE__, "infinity", 5, 7.0, 0, kNone},  // a partial word
      {__LINE__, "nan", 2, 7.0, 0, kNone},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << "line " << row.line << ": " << row.size << " of \"" << row.memory << '"');
    const auto buffer = std::make_unique<char[]>(row.size);
    std::memcpy(buffer.get(), row.memory, row.size);
    for (const std::string_view text :
         {std::string_view(row.memory, row.size), std::string_view(buffer.get(), row.size)}) {
      double by_literal = 7.0;
      double by_runtime = 7.0;
      float single = 7.0f;
      for (const std::from_chars_result& result :
           {valueio::scan(text, by_literal, "lf"),
            valueio::scan(text, by_runtime, std::string("lf")), valueio::scan(text, single, "f")}) {
        EXPECT_EQ(result.ptr - text.data(), row.end);
        EXPECT_EQ(result.ec, row.ec);
      }
      EXPECT_TRUE(same(by_literal, row.value)) << by_literal;
      EXPECT_TRUE(same(by_runtime, row.value)) << by_runtime;
      EXPECT_TRUE(same(single, static_cast<float>(row.value))) << single;
    }
  }
}

TEST(Scan, ALiteralTextIsReadAsARunTimeOneIs) {
  double real = 0;
  EXPECT_EQ(valueio::scan("1,234.5 m", real, "lf").ec, std::errc{});
  EXPECT_EQ(real, 1234.5);
  std::int16_t count = 0;
  const std::string_view text = "1,500";
  EXPECT_EQ(valueio::scan(text, count, "hd").ptr, text.data() + 1);
  EXPECT_EQ(count, 1);
  std::string name = "old";
  EXPECT_EQ(valueio::scan("", name, "s").ec, std::errc::invalid_argument);
  EXPECT_EQ(name, "old");
}

// After the whole digits, a comma is the decimal mark where a digit follows, no group of
// thousands begins there, and neither "," nor "." follows the digits after it.
TEST(Scan, ADecimalCommaWhereTheDigitsCannotBeAGroup) {
  const ScanRow<double> doubles[] = {
      {__LINE__, "0,5", "lf", 0.5, 3},
      {__LINE__, "12,75", "lf", 12.75, 5},
      {__LINE__, "1,2345", "lf", 1.2345, 6},
      {__LINE__, "0,625", "lf", 0.625, 5},
      {__LINE__, "-0,5", "lf", -0.5, 4},
      {__LINE__, " +1,25x", "lf", 1.25, 6},
      {__LINE__, "0,05", "lf", 0.05, 4},
      {__LINE__, "0,5e3", "lf", 500.0, 5},  // an exponent as after a point
      {__LINE__, "0,5e", "lf", 0.5, 3},
      {__LINE__, "1,5 E3", "lf", 1500.0, 6},  // engineering notation too
      {__LINE__, "1,5 E", "lf", 1.5, 3},
      {__LINE__, "1,5/2", "lf", 1.5, 3},  // and no fraction
      {__LINE__, "1,5 1/2", "lf", 1.5, 3},
      {__LINE__, "1,5-1/2", "lf", 1.5, 3},
      {__LINE__, "1,5\n9", "lf", 1.5, 3},
      {__LINE__, "1234,5", "lf", 1234.5, 6},
      {__LINE__, "0,000", "lf", 0.0, 5},
      {__LINE__, "0," + std::string(300, '0') + "1", "lf", 1e-301, 303},
      // Groups as before, the one form that could be either read as one.
      {__LINE__, "1,500", "lf", 1500.0, 5},
      {__LINE__, "12,345.5", "lf", 12345.5, 8},
      {__LINE__, "1,234,567", "lf", 1234567.0, 9},
      // Neither: the number ends at the comma.
      {__LINE__, "0,012.50", "lf", 0.0, 1},
      {__LINE__, "001,234.5", "lf", 1.0, 3},
      {__LINE__, "1,234,56", "lf", 1.0, 1},
      {__LINE__, "1,234,", "lf", 1.0, 1},
      {__LINE__, "1,5,5", "lf", 1.0, 1},
      {__LINE__, "1,5.5", "lf", 1.0, 1},
      {__LINE__, "1,x", "lf", 1.0, 1},
      {__LINE__, "1,e3", "lf", 1.0, 1},
      {__LINE__, "1, 5", "lf", 1.0, 1},
      {__LINE__, ",5", "lf", 7.0, 0, kNone},
      {__LINE__, "-,5", "lf", 7.0, 0, kNone},
  };
  expect_scanned(doubles);
  const ScanRow<float> floats[] = {
      {__LINE__, "0,1", "f", 0.1f, 3},
      {__LINE__, "-12,75", "f", -12.75f, 6},
      {__LINE__, "16777217,0", "f", 16777216.0f, 10},
      {__LINE__, "16777217,0000000001", "f", 16777218.0f, 19},  // rounded once
      {__LINE__, "1,500", "f", 1500.0f, 5},
  };
  expect_scanned(floats);
  // The integers have no decimal mark.
  const ScanRow<std::int32_t> longs[] = {
      {__LINE__, "0,5", "ld", 0, 1},
      {__LINE__, "12,75", "ld", 12, 2},
  };
  expect_scanned(longs);
}

// A length typed in one unit and asked in another, through scan's unit: the value against the
// exact quotient rounded once to each type, and where the reading ends.
TEST(Scan, ALengthInTheUnitTypedIsTheExactValueInTheUnitAsked) {
  struct Row {
    int line;
    std::string text;
    const char* unit;
    std::int64_t numerator;  // the exact value, in the asked unit
    std::uint64_t denominator;
    std::ptrdiff_t end;
  };
  // Sizes in millimetres: in 25.4, cm 10, m 1000, ft 304.8, thou and mil 0.0254.
  const Row rows[] = {
      {__LINE__, "12mm", "in", 120, 254, 4},
      {__LINE__, "20mm", "in", 200, 254, 4},
      {__LINE__, "16mm", "in", 160, 254, 4},
      {__LINE__, "12.7mm", "in", 1, 2, 6},
      {__LINE__, "1.27e1mm", "in", 1, 2, 8},
      {__LINE__, "127e-1 mm", "in", 1, 2, 9},
      {__LINE__, "1/2in", "mm", 127, 10, 5},
      {__LINE__, "5/8in", "mm", 1270, 80, 5},
      {__LINE__, "5/8\"", "mm", 1270, 80, 4},
      {__LINE__, "1-1/4in", "mm", 3175, 100, 7},
      {__LINE__, "1 1/4 in", "mm", 3175, 100, 8},
      {__LINE__, "3 4/7 mm", "in", 250, 1778, 8},
      {__LINE__, "12 MM", "in", 120, 254, 5},
      {__LINE__, "12 Mm ", "in", 120, 254, 5},
      {__LINE__, "12\tmm\tx", "in", 120, 254, 5},
      {__LINE__, "12 \v\f\rmm", "in", 120, 254, 8},
      {__LINE__, "12mm\n9", "in", 120, 254, 4},
      {__LINE__, std::string("12mm\0", 5), "in", 120, 254, 4},
      {__LINE__, "-12mm", "in", -120, 254, 5},
      {__LINE__, "+12mm", "in", 120, 254, 5},
      {__LINE__, "-3/4 in", "mm", -7620, 400, 7},
      {__LINE__, "1,5mm", "in", 15, 254, 5},
      {__LINE__, "0,5 mm", "in", 5, 254, 6},
      {__LINE__, "1,500mm", "in", 15000, 254, 7},
      {__LINE__, "1,500.5 mm", "in", 15005, 254, 10},
      {__LINE__, "12.5 E3 mm", "in", 125000, 254, 10},
      // Every unit, both ways.
      {__LINE__, "1in", "mm", 254, 10, 3},
      {__LINE__, "1 inch", "mm", 254, 10, 6},
      {__LINE__, "2 INCHES", "cm", 508, 100, 8},
      {__LINE__, "1\"", "mm", 254, 10, 2},
      {__LINE__, "25.4 mm", "inch", 1, 1, 7},
      {__LINE__, "2.54cm", "in", 1, 1, 6},
      {__LINE__, "3 cm", "inches", 300, 254, 4},
      {__LINE__, "0.0254m", "in", 1, 1, 7},
      {__LINE__, "1 m", "in", 10000, 254, 3},
      {__LINE__, "1in", "m", 254, 10000, 3},
      {__LINE__, "1ft", "in", 12, 1, 3},
      {__LINE__, "1 foot", "in", 12, 1, 6},
      {__LINE__, "2 Feet", "in", 24, 1, 6},
      {__LINE__, "1.5ft", "mm", 4572, 10, 5},
      {__LINE__, "1 mm", "ft", 10, 3048, 4},
      {__LINE__, "1 m", "feet", 10000, 3048, 3},
      {__LINE__, "12in", "ft", 1, 1, 4},
      {__LINE__, "5 in", "foot", 5, 12, 4},
      {__LINE__, "1000thou", "in", 1, 1, 8},
      {__LINE__, "1 mil", "in", 1, 1000, 5},
      {__LINE__, "1 MIL", "mm", 254, 10000, 5},
      {__LINE__, "1in", "thou", 1000, 1, 3},
      {__LINE__, "1mm", "mil", 10000, 254, 3},
      {__LINE__, "1 mm", "cm", 1, 10, 4},
      {__LINE__, "1 cm", "mm", 10, 1, 4},
      {__LINE__, "1e-3m", "mm", 1, 1, 5},
      {__LINE__, "3 thou", "mil", 3, 1, 6},
      {__LINE__, "0.75 in", "in", 3, 4, 7},
      {__LINE__, "12mm", " in ", 120, 254, 4},  // the asked unit's blanks aside
      {__LINE__, "12mm", "IN", 120, 254, 4},
      // Angles: one unit by four names.
      {__LINE__, "90\xC2\xB0", "deg", 90, 1, 4},
      {__LINE__, "90 deg", "deg", 90, 1, 6},
      {__LINE__, "45 DEGREES", "deg", 45, 1, 10},
      {__LINE__, "1 degree", "\xC2\xB0", 1, 1, 8},
      {__LINE__, "82.5deg", "degrees", 165, 2, 7},
      // A unit of the other quantity, or none the table holds: left aside.
      {__LINE__, "82mm", "deg", 82, 1, 2},
      {__LINE__, "12deg", "in", 12, 1, 2},
      {__LINE__, "12mmx", "in", 12, 1, 2},
      {__LINE__, "12 mme", "in", 12, 1, 2},
      {__LINE__, "12 m/s", "in", 12, 1, 2},
      {__LINE__, "12mm.", "in", 12, 1, 2},
      {__LINE__, "12mm,", "in", 12, 1, 2},
      {__LINE__, "12 degreess", "deg", 12, 1, 2},
      {__LINE__, "12 in mm", "mm", 1524, 5, 5},  // the first word only
      {__LINE__, "12 E mm", "in", 12, 1, 2},
      {__LINE__, "1emm", "in", 1, 1, 1},
      {__LINE__, "12 Emm", "in", 12, 1, 2},
      {__LINE__, "5/mm", "in", 5, 1, 1},
      {__LINE__, "1-mm", "in", 1, 1, 1},
      {__LINE__, "12 1/mm", "in", 12, 1, 2},
      {__LINE__, "1,234,56 mm", "in", 1, 1, 1},
      {__LINE__, "12mm", "in/min", 12, 1, 2},  // an asked unit the table does not hold
      {__LINE__, "12mm", "furlong", 12, 1, 2},
      {__LINE__, "12mm", "", 12, 1, 2},
  };
  using testing_quotient::quotient;
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    double real = 7;
    std::from_chars_result result = valueio::scan(row.text, real, "lf", row.unit);
    EXPECT_TRUE(same(real, quotient<double>(row.numerator, row.denominator))) << real;
    EXPECT_EQ(result.ptr - row.text.data(), row.end);
    real = 7;
    result = valueio::scan(row.text, real, std::string("lf"), row.unit);
    EXPECT_TRUE(same(real, quotient<double>(row.numerator, row.denominator))) << real;
    EXPECT_EQ(result.ptr - row.text.data(), row.end);
    float single = 7;
    result = valueio::scan(row.text, single, "f", row.unit);
    EXPECT_TRUE(same(single, quotient<float>(row.numerator, row.denominator))) << single;
    EXPECT_EQ(result.ptr - row.text.data(), row.end);
  }
}

// Where the exact value lies at or next to a midpoint between two reals, it is rounded once:
// through a double first, or by dividing the double read by 25.4, it would round the other way.
TEST(Scan, ALengthInTheUnitTypedIsRoundedOnce) {
  // 25.4 mm * (1 + 2^-24) is 25.400001513957977294921875 exactly, the floats' midpoint
  // between 1 and 1 + 2^-23 in inches, and 25.4 mm * (1 + 2^-53) the doubles'.
  const std::string float_tie = "25.400001513957977294921875";
  const std::string double_tie = "25.40000000000000281996648254789761267602443695068359375";
  struct Row {
    int line;
    std::string text;
    const char* unit;
    double value;
    float single;
  };
  const Row rows[] = {
      {__LINE__, float_tie + "mm", "in", 0x1.000001p0, 1.0f},  // a tie: to even
      {__LINE__, float_tie + "1mm", "in", 0x1.000001p0, 0x1.000002p0f},
      {__LINE__, float_tie.substr(0, 26) + "49mm", "in", 0x1.000001p0, 1.0f},
      {__LINE__, double_tie + "mm", "in", 1.0, 1.0f},
      {__LINE__, double_tie + "1mm", "in", 0x1.0000000000001p0, 1.0f},
      {__LINE__, double_tie + std::string(900, '0') + "1mm", "in", 0x1.0000000000001p0, 1.0f},
      // 800 digits, all held, whose quotient's first 800 are the midpoint's: past them only the
      // remainder of the division is left, to lift it off the tie.
      {__LINE__, float_tie + std::string(773, '0') + "1mm", "in", 0x1.000001p0, 0x1.000002p0f},
      {__LINE__, double_tie + std::string(744, '0') + "1mm", "in", 0x1.0000000000001p0, 1.0f},
      // (1 + 2^-24) mm and (1 + 2^-53) mm in inches, to 30 and 40 digits: just below and just
      // above.
      {__LINE__, "0.0393700810867970384012057086614in", "mm", 0x1.000001p0, 1.0f},
      {__LINE__, "0.0393700810867970384012057086615in", "mm", 0x1.000001p0, 0x1.000002p0f},
      {__LINE__, "0.03937007874015748468591741978408086780957in", "mm", 1.0, 1.0f},
      {__LINE__, "0.03937007874015748468591741978408086780958in", "mm", 0x1.0000000000001p0, 1.0f},
      // Held digits and the rest past them, beyond the range, and zero.
      {__LINE__, "12.7" + std::string(900, '0') + "1mm", "in", 0.5, 0.5f},
      {__LINE__, "1e999mm", "in", kInf, std::numeric_limits<float>::infinity()},
      {__LINE__, "1e-999in", "mm", 0.0, 0.0f},
      {__LINE__, "-0mm", "in", -0.0, -0.0f},
      {__LINE__, "-0/8in", "mm", -0.0, -0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    const std::ptrdiff_t end = static_cast<std::ptrdiff_t>(row.text.size());
    double real = 7;
    std::from_chars_result result = valueio::scan(row.text, real, "lf", row.unit);
    EXPECT_TRUE(same(real, row.value)) << real;
    EXPECT_EQ(result.ptr - row.text.data(), end);
    float single = 7;
    result = valueio::scan(row.text, single, "f", row.unit);
    EXPECT_TRUE(same(single, row.single)) << single;
    EXPECT_EQ(result.ptr - row.text.data(), end);
  }
}

// numerator / denominator (below 1, 10 * denominator within 64 bits) to `count` significant
// digits, cut off there, and the same with one more in the last digit: the two sides of the
// exact value.
std::pair<std::string, std::string> cut_either_side(std::uint64_t numerator,
                                                    std::uint64_t denominator, int count) {
  std::string below = "0.";
  std::uint64_t rest = numerator;
  for (int significant = 0; significant < count;) {
    rest *= 10;
    const auto digit = static_cast<char>('0' + rest / denominator);
    rest %= denominator;
    below += digit;
    if (significant > 0 || digit != '0') ++significant;
  }
  std::string above = below;
  std::size_t at = above.size();
  while (above[--at] == '9') above[at] = '0';
  ++above[at];
  return {below, above};
}

// A midpoint between two reals, typed in another unit to more digits than a reader holds (800):
// the dropped digits' product reaches into the held ones, and alone tells the two sides apart.
TEST(Scan, ALengthPastTheHeldDigitsIsRoundedByAllItsDigits) {
  struct Row {
    int line;
    std::uint64_t numerator;  // the midpoint in the unit asked, in the unit typed
    std::uint64_t denominator;
    const char* typed;
    const char* asked;
    double below, above;
    float single_below, single_above;
  };
  constexpr std::uint64_t k53 = std::uint64_t{1} << 53;
  constexpr std::uint64_t k24 = std::uint64_t{1} << 24;
  const Row rows[] = {
      // (1 + 2^-53) mm and (1 + 2^-24) mm in inches: the held digits times 127, over 5.
      {__LINE__, 5 * (k53 + 1), 127 * k53, "in", "mm", 1.0, 0x1.0000000000001p0, 1.0f, 1.0f},
      {__LINE__, 5 * (k24 + 1), 127 * k24, "in", "mm", 0x1.000001p0, 0x1.000001p0, 1.0f,
       0x1.000002p0f},
      // (1 + 2^-24) in, in feet (times 3, over 4 and 10^-1), and mm, in feet (times 381).
      {__LINE__, k24 + 1, 12 * k24, "ft", "in", 0x1.000001p0, 0x1.000001p0, 1.0f, 0x1.000002p0f},
      {__LINE__, 5 * (k24 + 1), 1524 * k24, "ft", "mm", 0x1.000001p0, 0x1.000001p0, 1.0f,
       0x1.000002p0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    const auto [below, above] = cut_either_side(row.numerator, row.denominator, 850);
    const std::size_t held = below.find_first_not_of("0.") + 800;
    ASSERT_EQ(below.substr(0, held), above.substr(0, held));  // the digits held are the same
    for (const auto& [text, value, single] :
         {std::tuple{below + row.typed, row.below, row.single_below},
          std::tuple{above + row.typed, row.above, row.single_above}}) {
      double real = 7;
      EXPECT_EQ(valueio::scan(text, real, "lf", row.asked).ptr, text.data() + text.size());
      EXPECT_TRUE(same(real, value)) << real;
      float short_real = 7;
      EXPECT_EQ(valueio::scan(text, short_real, "f", row.asked).ptr, text.data() + text.size());
      EXPECT_TRUE(same(short_real, single)) << short_real;
    }
  }
}

// A unit only where the caller names one, for a real read in decimal: the format's trailing
// text is not the unit, and integers, hexadecimals and "inf" take none.
TEST(Scan, AUnitOnlyWhereTheCallerNamesOneForADecimalReal) {
  double real = 7;
  std::string_view text = "12mm";
  EXPECT_EQ(valueio::scan(text, real, "lf").ptr, text.data() + 2);
  EXPECT_EQ(valueio::scan(text, real, "lf", "").ptr, text.data() + 2);
  EXPECT_EQ(valueio::scan(text, real, "lf in").ptr, text.data() + 2);
  EXPECT_EQ(real, 12.0);
  EXPECT_EQ(valueio::format(2.5, "lf in"), "2.5 in");
  text = "0x1p3mm";
  EXPECT_EQ(valueio::scan(text, real, "lf", "in").ptr, text.data() + 5);
  EXPECT_EQ(real, 8.0);
  text = "inf mm";
  EXPECT_EQ(valueio::scan(text, real, "lf", "in").ptr, text.data() + 3);
  EXPECT_EQ(real, kInf);
  std::int16_t count = 0;
  text = "12mm";
  EXPECT_EQ(valueio::scan(text, count, "d", "in").ptr, text.data() + 2);
  EXPECT_EQ(count, 12);
  std::string name;
  EXPECT_EQ(valueio::scan(text, name, "s", "in").ptr, text.data() + 4);
  EXPECT_EQ(name, "12mm");
  // A run-time text's misuse reads nothing, with a unit as without.
  EXPECT_EQ(valueio::scan(text, real, std::string("d"), "in").ec, std::errc::invalid_argument);
}

}  // namespace
