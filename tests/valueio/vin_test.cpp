#include <gtest/gtest.h>
#include <valueio/valueio.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "c_stream.h"
#include "quotient.h"

namespace {

// One vin call with `input` as the whole of standard input.
template <typename T>
struct Asked {
  std::string prompt;
  T value;
  std::string left;  // what vin did not read
};

template <typename T>
bool same(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    return std::memcmp(&a, &b, sizeof a) == 0;  // NaNs included
  } else {
    return a == b;
  }
}

// A line source that hands out the lines of a text, one a call, and keeps what it was given to
// show: each prompt (between "<" and ">") and each text that asks for no answer.
class ScriptedSource final : public valueio::line_source {
 public:
  explicit ScriptedSource(std::string input,
                          valueio::line_status at_end = valueio::line_status::end)
      : input_(std::move(input)), at_end_(at_end) {}
  valueio::source_line read_line(std::string_view prompt) override {
    shown += "<" + std::string(prompt) + ">";
    if (input_.empty()) return {at_end_, {}};
    const std::size_t end = std::min(input_.find('\n'), input_.size());
    line_ = input_.substr(0, end);
    input_.erase(0, end + 1);
    return {valueio::line_status::line, line_};
  }
  void write(std::string_view text) override { shown += text; }
  const std::string& rest() const { return input_; }
  std::string shown;

 private:
  std::string input_;
  valueio::line_status at_end_;
  std::string line_;
};

// One vin call with a run-time format text, through C++ streams, through C streams and through
// a line source: the three must agree on the prompt, the value and what is left unread.
template <typename T>
Asked<T> ask(const std::string& input, std::string_view format, double default_value,
             std::string_view unit = "", T value = T{}) {
  T c_value = value;
  T source_value = value;
  std::istringstream in(input);
  std::ostringstream out;
  valueio::vin("Q", value, format, default_value, unit, in, out);
  const Asked<T> asked{out.str(), value, std::string(std::istreambuf_iterator<char>(in), {})};

  const testing_c_stream::TempFile c_in(input);
  const testing_c_stream::TempFile c_out;
  valueio::vin("Q", c_value, format, default_value, unit, c_in.get(), c_out.get());
  EXPECT_EQ(c_out.text(), asked.prompt) << "the C stream and the C++ stream disagree";
  EXPECT_TRUE(same(c_value, asked.value)) << "the C stream and the C++ stream disagree";
  EXPECT_EQ(c_in.rest(), asked.left) << "the C stream and the C++ stream disagree";

  ScriptedSource source(input);
  valueio::vin("Q", source_value, format, default_value, unit, source);
  const bool asked_for_a_line = !asked.prompt.ends_with("VIN ERROR\n");
  EXPECT_EQ(source.shown, asked_for_a_line ? "<" + asked.prompt + ">" : asked.prompt)
      << "the line source and the streams disagree";
  EXPECT_TRUE(same(source_value, asked.value)) << "the line source and the streams disagree";
  if (asked_for_a_line) {
    EXPECT_EQ(source.rest(), asked.left);
  }
  return asked;
}

template <typename T>
struct AskRow {
  int line;
  const char* format;
  double default_value;
  const char* unit;
  std::string input;
  std::string prompt;
  T value;
};

template <typename T, std::size_t N>
void expect_asked(const AskRow<T> (&rows)[N]) {
  for (const AskRow<T>& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    const Asked<T> asked = ask<T>(row.input, row.format, row.default_value, row.unit);
    EXPECT_EQ(asked.prompt, row.prompt);
    EXPECT_EQ(asked.value, row.value);
  }
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// 1 + 2^-53, exactly: halfway between 1 and the next double.
const std::string kTie = "1.00000000000000011102230246251565404236316680908203125";

TEST(Vin, DoublesTakeTheLeadingNumberOrTheDefault) {
  const AskRow<double> rows[] = {
      {__LINE__, "lf", 60.0, "deg", "\n", "Q [60 deg] ? ", 60.0},
      {__LINE__, "lf", 60.0, "deg", "82\n", "Q [60 deg] ? ", 82.0},
      {__LINE__, "lf", 0.5, "in", "abc\n", "Q [0.5 in] ? ", 0.5},
      {__LINE__, "lf", 0.5, "in", "  82.5\n", "Q [0.5 in] ? ", 82.5},
      {__LINE__, "lf", 0.5, "in", "0.75in\n", "Q [0.5 in] ? ", 0.75},
      {__LINE__, "lf", 0.5, "in", "1,5\n", "Q [0.5 in] ? ", 1.5},  // a decimal comma
      {__LINE__, "lf", 0.5, "in", "1e2\n", "Q [0.5 in] ? ", 100.0},
      {__LINE__, "lf", 0.5, "in", "1e999\n", "Q [0.5 in] ? ", kInf},
      {__LINE__, "lf", 0.5, "in", "-inf\n", "Q [0.5 in] ? ", -kInf},
      {__LINE__, "lf", 0.5, "in", "0x1p3\n", "Q [0.5 in] ? ", 8.0},
      {__LINE__, "lf", 0.5, "in", "0xA\n", "Q [0.5 in] ? ", 10.0},
      {__LINE__, "lf", 0.5, "in", "82:\n", "Q [0.5 in] ? ", 82.0},
      {__LINE__, "lf", 0.5, "in", "-.25e1\n", "Q [0.5 in] ? ", -2.5},
      {__LINE__, "lf", 60.0, "", ".5\n", "Q [60] ? ", 0.5},
      // Past the 800 significant digits kept, a nonzero digit still breaks a tie upward.
      {__LINE__, "lf", 0.5, "", kTie + std::string(800, '0') + "1\n", "Q [0.5] ? ",
       1.0000000000000002},
      {__LINE__, "lf", 0.5, "", kTie + std::string(800, '0') + "\n", "Q [0.5] ? ", 1.0},
      {__LINE__, "lf", 0.5, "in", "82\r\n", "Q [0.5 in] ? ", 82.0},
      {__LINE__, "lf", 0.5, "in", "", "Q [0.5 in] ? ", 0.5},  // end of input
      {__LINE__, "lf", 0.5, "in", "   \n", "Q [0.5 in] ? ", 0.5},
      {__LINE__, "lf", 0.5, "in", "7", "Q [0.5 in] ? ", 7.0},  // last line without a line end
      {__LINE__, "lf", 0.5, "", "\n", "Q [0.5] ? ", 0.5},      // no unit, no blank
      {__LINE__, "lf", 1234567.0, "", "\n", "Q [1,234,567] ? ", 1234567.0},
      {__LINE__, "le", 12000.0, "N", "\n", "Q [12 E3 N] ? ", 12000.0},
      {__LINE__, "lf", kInf, "", "\n", "Q [inf] ? ", kInf},
      {__LINE__, "lf", 0.5, "",
       std::string("8\0"
                   "9\n",
                   4),
       "Q [0.5] ? ", 8.0},  // up to the NUL
  };
  expect_asked(rows);
}

TEST(Vin, ANotANumberDefaultIsShownAndStored) {
  const Asked<double> asked = ask<double>("\n", "lf", kNaN, "in");
  EXPECT_EQ(asked.prompt, "Q [nan in] ? ");
  EXPECT_TRUE(std::isnan(asked.value));
}

TEST(Vin, SingleReals) {
  const AskRow<float> rows[] = {
      {__LINE__, "f", 0.6, "in", "\n", "Q [0.6 in] ? ", 0.6f},
      {__LINE__, "f", 0.6, "in", "2.5\n", "Q [0.6 in] ? ", 2.5f},
      {__LINE__, "f", 0.6, "in", "1e39\n", "Q [0.6 in] ? ", std::numeric_limits<float>::infinity()},
      {__LINE__, "f", 0.6, "in", "-1e39\n", "Q [0.6 in] ? ",
       -std::numeric_limits<float>::infinity()},
      {__LINE__, "f", 1e39, "", "\n", "Q [inf] ? ", std::numeric_limits<float>::infinity()},
  };
  expect_asked(rows);
}

TEST(Vin, IntegerDefaultsAreTruncatedToTheKindsLowBits) {
  const AskRow<std::int16_t> shorts[] = {
      {__LINE__, "d", 2.7, "", "\n", "Q [2] ? ", 2},
      {__LINE__, "d", -2.7, "", "\n", "Q [-2] ? ", -2},
      {__LINE__, "d", 12345.0, "", "\n", "Q [12,345] ? ", 12345},
      {__LINE__, "d", 65535.0, "", "\n", "Q [-1] ? ", -1},
      {__LINE__, "d", 65536.0 * 3 + 7, "", "\n", "Q [7] ? ", 7},
      {__LINE__, "d", -65537.0, "", "\n", "Q [-1] ? ", -1},
      {__LINE__, "d", 1e300, "", "\n", "Q [0] ? ", 0},  // a multiple of 2^16
      {__LINE__, "d", kNaN, "", "\n", "Q [0] ? ", 0},
      {__LINE__, "d", -kInf, "", "\n", "Q [0] ? ", 0},
      {__LINE__, "hd", 12345.0, "", "\n", "Q [12345] ? ", 12345},
      {__LINE__, "d", 0, "", "42\n", "Q [0] ? ", 42},
      {__LINE__, "d", 0, "", "  -42 pcs\n", "Q [0] ? ", -42},
      {__LINE__, "d", 5, "", "x\n", "Q [5] ? ", 5},
      {__LINE__, "d", 5, "", "70000\n", "Q [5] ? ", 4464},  // the low 16 bits, as for defaults
      {__LINE__, "d", 5, "", "100000000000000000000\n", "Q [5] ? ", 0},  // 10^20 = 2^20 * 5^20
      {__LINE__, "d", 5, "", "-100000000000000000003\n", "Q [5] ? ", -3},
  };
  expect_asked(shorts);
  const AskRow<std::uint16_t> ushorts[] = {
      {__LINE__, "u", -1.0, "", "\n", "Q [65,535] ? ", 65535},
      {__LINE__, "hu", 3.0, "", "-1\n", "Q [3] ? ", 65535},
  };
  expect_asked(ushorts);
  const AskRow<std::int32_t> longs[] = {
      {__LINE__, "ld", 4294967295.0, "", "\n", "Q [-1] ? ", -1},
      {__LINE__, "ld", 0, "", "-2147483648\n", "Q [0] ? ", -2147483647 - 1},
      {__LINE__, "Ld", 5.0, "", "\n", "Q [5] ? ", 5},  // a bare "L" is "l" for integers
      {__LINE__, "Ld", 5.0, "", "-70000\n", "Q [5] ? ", -70000},
      {__LINE__, "Li", 5.0, "", "x\n", "Q [5] ? ", 5},
  };
  expect_asked(longs);
  const AskRow<std::uint32_t> ulongs[] = {
      {__LINE__, "lu", 1e6, "", "\n", "Q [1,000,000] ? ", 1000000u},
      {__LINE__, "lu", 0, "", "4294967295\n", "Q [0] ? ", 4294967295u},
      {__LINE__, "lu", 0, "", "1000000000000000000000000000007\n", "Q [0] ? ", 1073741831u},
      {__LINE__, "Lu", 7.0, "", "4000000000\n", "Q [7] ? ", 4000000000u},
  };
  expect_asked(ulongs);
  const AskRow<char> chars[] = {
      {__LINE__, "c", 65.0, "", "\n", "Q [A] ? ", 'A'},
      {__LINE__, "c", 65.0, "", " z\n", "Q [A] ? ", ' '},  // the first character, blank or not
      {__LINE__, "c", 65.0 + 256, "", "\n", "Q [A] ? ", 'A'},
  };
  expect_asked(chars);
}

// Numbers as vpr shows them, read back whole where scanf would stop: thousands for kinds 4 to 9,
// engineering notation for kinds 8 and 9; what only looks like them keeps scanf's value (the
// oracle below holds those for every kind).
TEST(Vin, ReadsNumbersAsVprShowsThem) {
  const AskRow<std::int16_t> shorts[] = {
      {__LINE__, "d", 5, "", "1,500\n", "Q [5] ? ", 1500},
      {__LINE__, "d", 5, "", "-1,234.5\n", "Q [5] ? ", -1234},
      {__LINE__, "d", 5, "", "12 E3\n", "Q [5] ? ", 12},
      {__LINE__, "hd", 5, "", "1,500\n", "Q [5] ? ", 1},
  };
  expect_asked(shorts);
  std::string groups;
  for (int i = 0; i < 100; ++i) groups += ",000";
  const AskRow<double> doubles[] = {
      {__LINE__, "lf", 0.5, "", "12.345678 E3\n", "Q [0.5] ? ", 12345.678},
      {__LINE__, "lf", 0.5, "", "123 E-6 s\n", "Q [0.5] ? ", 123e-6},
      {__LINE__, "lf", 0.5, "", "-1,234,567.25\n", "Q [0.5] ? ", -1234567.25},
      {__LINE__, "lf", 0.5, "", "1,234,56\n", "Q [0.5] ? ", 1.0},
      {__LINE__, "lf", 0.5, "", "1" + groups + "\n", "Q [0.5] ? ", 1e300},
      // Groups given up on only at the last: the number is still the digits before the first.
      {__LINE__, "lf", 0.5, "", "1" + groups + ",00\n", "Q [0.5] ? ", 1.0},
  };
  expect_asked(doubles);
  const AskRow<float> floats[] = {
      {__LINE__, "f", 0.5, "", "12.345678 E3\n", "Q [0.5] ? ", 12345.678f},
  };
  expect_asked(floats);
}

// Inch sizes as fractions, simple or mixed, rounded once to the variable's type; what only looks
// like one keeps scanf's value (the oracle below holds those for every kind); and the look-ahead
// stays on its line.
TEST(Vin, ReadsFractionsOfAnInch) {
  const AskRow<double> doubles[] = {
      {__LINE__, "lf", 0.6, "in", "5/8\n", "Q [0.6 in] ? ", 0.625},
      {__LINE__, "lf", 0.6, "in", "1-1/4\n", "Q [0.6 in] ? ", 1.25},
      {__LINE__, "lf", 0.6, "in", " 1 1/4 in\n", "Q [0.6 in] ? ", 1.25},
      {__LINE__, "lf", 0.6, "in", "-3/4\n", "Q [0.6 in] ? ", -0.75},
      {__LINE__, "lf", 0.6, "in", "17/64\r\n", "Q [0.6 in] ? ", 0.265625},
      {__LINE__, "lf", 0.6, "in", "3 4/7\n", "Q [0.6 in] ? ", 0x1.c924924924925p1},
      {__LINE__, "lf", 0.6, "in", "9007199254740995/9007199254740992\n", "Q [0.6 in] ? ",
       0x1.0000000000002p0},
      {__LINE__, "lf", 0.6, "in", "5/8 E3\n", "Q [0.6 in] ? ", 0.625},
      {__LINE__, "lf", 0.6, "in", "5/0\n", "Q [0.6 in] ? ", 5.0},
      {__LINE__, "lf", 0.6, "in", "1 5/4\n", "Q [0.6 in] ? ", 1.0},
      {__LINE__, "lf", 0.6, "in", "5/8e3\n", "Q [0.6 in] ? ", 5.0},
      {__LINE__, "lf", 0.6, "in", "12 E3/4\n", "Q [0.6 in] ? ", 12000.0},
      {__LINE__, "lf", 0.6, "in", "1,500 1/2\n", "Q [0.6 in] ? ", 1500.0},
      {__LINE__, "lf", 0.6, "in", "/4\n", "Q [0.6 in] ? ", 0.6},
  };
  expect_asked(doubles);
  const AskRow<float> floats[] = {
      {__LINE__, "f", 0.6, "in", "5/8\n", "Q [0.6 in] ? ", 0.625f},
      {__LINE__, "f", 0.6, "in", "3-4/7\n", "Q [0.6 in] ? ", 25.0f / 7.0f},
      {__LINE__, "f", 0.6, "in", "167772170000000001/167772160000000000\n", "Q [0.6 in] ? ",
       0x1.000002p0f},
      {__LINE__, "f", 0.6, "in", "1-5/4\n", "Q [0.6 in] ? ", 1.0f},
  };
  expect_asked(floats);
  struct Row {
    int line;
    std::string input;
    double value;
  };
  const Row unfinished[] = {
      {__LINE__, "5/\n8\n", 5.0},   {__LINE__, "1 \n1/4\n", 1.0}, {__LINE__, "1-\n1/4\n", 1.0},
      {__LINE__, "1 1\n/4\n", 1.0}, {__LINE__, "1 1/\n4\n", 1.0},
  };
  for (const Row& row : unfinished) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    const Asked<double> asked = ask<double>(row.input, "lf", 0.6);
    EXPECT_EQ(asked.value, row.value);
    EXPECT_EQ(asked.left, row.input.substr(row.input.find('\n') + 1));
  }
}

// The answers as scanf reads them with the kind's conversion in the "C" locale, the oracle:
// blanks, signs, "inf" and "nan", hexadecimal reals, partial exponents, and what fails; and texts
// that come near the two forms vpr shows numbers in but are not them.
TEST(Vin, ReadsAnswersAsScanfDoes) {
  const std::string long_fraction = "0." + std::string(2000, '3');
  const std::string answers[] = {
      "82",
      "  82.5",
      "\t\v\f\r7",
      "+82",
      "-82",
      "1e2",
      "1E2",
      "1e",
      "1e+",
      "1e-x",
      "1.5e3x",
      "5.",
      ".5",
      ".",
      "+.",
      "-",
      "--1",
      "+-1",
      ".e1",
      "- 1",
      "0x1p3",
      "0X1P-2",
      "0x",
      "0x.",
      "0xg",
      "0x1p",
      "0x.8",
      "0x1.8p1",
      "0x.p1",
      "-0x.p-1",
      "0x.e1",
      "-0x1p-1074",
      "0x1.fffffffffffff8p0",
      "0x123456789abcdef0123p-3",
      "inf",
      "-inf",
      "INF",
      "infinity",
      "-Infinity",
      "infinit",
      "infx",
      "in",
      "nan",
      "NaN",
      "-nan",
      "nanx",
      "nan(12)",
      "1e999",
      "-1e999",
      "1e-999",
      "2e-324",
      "3e-324",
      "1e99999999999",
      "1e-99999999999",
      "0e",
      "00012",
      "0.75in",
      "abc",
      "",
      "   ",
      "3.4028235e38",
      "3.4028236e38",
      "1e39",
      "1e-46",
      "70000",
      "-1",
      "4294967295",
      "2147483648",
      "-2147483649",
      "-0",
      "0x10",
      "12abc",
      "007",
      long_fraction,
      kTie,
      kTie + "0000000000000000000000001",
      "9" + std::string(400, '9') + "e-400",
      "1" + std::string(800, '0') + "1e-801",
      "1,234,56",
      "1,234,5678",
      "1,234,",
      "0,001,234",
      ",123",
      "12 E",
      "12 E-",
      "12 e3",
      "12 E+3",
      "12  E3",
      "12\tE3",
      "12E3",
      "1e E3",
      "1e2 E3",
      "0x1 E3",
      "inf E3",
      "5/0",
      "0/0",
      "5/",
      "1.5/2",
      "1/2.5",
      "1/2/3",
      "1/2,500",
      "5/8e3",
      "5/8E3",
      "1 5/4",
      "1-5/4",
      "1 1/0",
      "1  1/4",
      "1\t1/4",
      "1 /4",
      "1 -1/4",
      "12345678901234567890/3",
      "1/12345678901234567890",
      "1 1/12345678901234567890",
      "0x5/8",
      "inf/2",
      "/4",
  };
  auto expect_scanned = [](const std::string& answer, const char* format, const char* conversion,
                           auto fallback) {
    using T = decltype(fallback);
    if constexpr (std::is_integral_v<T>) {
      // Beyond a long (64 bits or 32, as the platform has it) the C library's scanf saturates,
      // where vin keeps the low bits (the rows above).
      errno = 0;
      std::strtol(answer.c_str(), nullptr, 10);
      if (errno == ERANGE) return;
    }
    T want = fallback;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    if (std::sscanf(answer.c_str(), conversion, &want) != 1) want = fallback;
#pragma GCC diagnostic pop
    const T got = ask<T>(answer + "\n", format, static_cast<double>(fallback)).value;
    if constexpr (std::is_floating_point_v<T>) {
      if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << format;
        return;
      }
    }
    EXPECT_TRUE(same(got, want)) << format << " gives " << +got << ", scanf " << +want;
  };
  // A decimal comma, which the reals read and scanf does not
  // (Vin.TakesADecimalCommaAndTheUnitTyped): the integers and a char read them as scanf does.
  const std::string commas[] = {"1,5", "1,5000", "1234,567", "01,234", "-0,123", "1,5 E3"};
  for (const std::string& answer : answers) {
    SCOPED_TRACE(testing::Message() << '"' << answer.substr(0, 60) << '"');
    expect_scanned(answer, "lf", "%lf", 0.5);
    expect_scanned(answer, "f", "%f", 0.5f);
    expect_scanned(answer, "d", "%hd", std::int16_t{5});
    expect_scanned(answer, "u", "%hu", std::uint16_t{5});
    expect_scanned(answer, "ld", "%d", std::int32_t{5});
    expect_scanned(answer, "lu", "%u", std::uint32_t{5});
    expect_scanned(answer, "c", "%c", 'q');
  }
  for (const std::string& answer : commas) {
    SCOPED_TRACE(testing::Message() << '"' << answer << '"');
    expect_scanned(answer, "d", "%hd", std::int16_t{5});
    expect_scanned(answer, "u", "%hu", std::uint16_t{5});
    expect_scanned(answer, "ld", "%d", std::int32_t{5});
    expect_scanned(answer, "lu", "%u", std::uint32_t{5});
    expect_scanned(answer, "c", "%c", 'q');
  }
}

// An answer in another unit than the one asked, or with a decimal comma, through the C stream,
// the C++ stream and the line source alike (ask() holds them to one another), for a double and
// a float: its value against the exact quotient rounded once, and the next line left unread.
TEST(Vin, TakesADecimalCommaAndTheUnitTyped) {
  struct Row {
    int line;
    const char* unit;
    std::string answer;
    std::int64_t numerator;  // the exact value, in the asked unit
    std::uint64_t denominator;
  };
  const Row rows[] = {
      {__LINE__, "in", "12mm", 120, 254},
      {__LINE__, "in", "20mm", 200, 254},
      {__LINE__, "in", "16 mm", 160, 254},
      {__LINE__, "in", "12.7MM", 1, 2},
      {__LINE__, "in", "1.27e1mm", 1, 2},
      {__LINE__, "in", " -5/8\"", -5, 8},
      {__LINE__, "mm", "5/8in", 1270, 80},
      {__LINE__, "mm", "1-1/4 inch", 3175, 100},
      {__LINE__, "in", "2 ft", 24, 1},
      {__LINE__, "in", "250 thou", 1, 4},
      {__LINE__, "in", "0,5 cm", 50, 254},
      {__LINE__, "in", "0.0254 m\t", 1, 1},
      {__LINE__, "deg", "90\xC2\xB0", 90, 1},
      {__LINE__, "deg", "82mm", 82, 1},  // a length for an angle: left aside
      {__LINE__, "in", "12 m/s", 12, 1},
      {__LINE__, "in", "12mm.", 12, 1},
      {__LINE__, "in", "12 mme", 12, 1},
      // What only began an exponent, engineering notation or a fraction ends the number, and
      // names no unit, though a stream cannot give it back.
      {__LINE__, "in", "1emm", 1, 1},
      {__LINE__, "in", "1e-mm", 1, 1},
      {__LINE__, "in", "12 Emm", 12, 1},
      {__LINE__, "in", "12 E-mm", 12, 1},
      {__LINE__, "in", "5/mm", 5, 1},
      {__LINE__, "in", "1-mm", 1, 1},
      {__LINE__, "in", "12 1/mm", 12, 1},
      {__LINE__, "in", "12 1mm", 12, 1},
      {__LINE__, "in", "1 5/4mm", 1, 1},
      {__LINE__, "in/min", "12mm", 12, 1},
      {__LINE__, "", "12mm", 12, 1},
      {__LINE__, "in", "1,5", 15, 10},
      {__LINE__, "in", "12,75", 1275, 100},
      {__LINE__, "in", "0,5", 1, 2},
      {__LINE__, "in", "-0,5", -1, 2},
      {__LINE__, "in", "0,5e3", 500, 1},
      {__LINE__, "in", "1,5/2", 15, 10},
      {__LINE__, "in", "1,500", 1500, 1},
      {__LINE__, "in", "12,345.5", 123455, 10},
      {__LINE__, "in", "1,234,567", 1234567, 1},
      {__LINE__, "in", "0,012.50", 0, 1},
  };
  using testing_quotient::quotient;
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    const std::string prompt = std::string("Q [0.5") + (*row.unit ? " " : "") + row.unit + "] ? ";
    const Asked<double> real = ask<double>(row.answer + "\n9\n", "lf", 0.5, row.unit);
    EXPECT_EQ(real.prompt, prompt);
    EXPECT_TRUE(same(real.value, quotient<double>(row.numerator, row.denominator))) << real.value;
    EXPECT_EQ(real.left, "9\n");
    const Asked<float> single = ask<float>(row.answer + "\n9\n", "f", 0.5, row.unit);
    EXPECT_TRUE(same(single.value, quotient<float>(row.numerator, row.denominator)))
        << single.value;
    EXPECT_EQ(single.left, "9\n");
  }
  // The integers take neither.
  EXPECT_EQ(ask<std::int32_t>("12mm\n", "ld", 5.0, "in").value, 12);
  EXPECT_EQ(ask<std::int32_t>("0,5\n", "ld", 5.0, "in").value, 0);
}

// A C++ stream that throws at the end of the input leaves vin with its own exception, the
// default stored first; a string keeps its text.
TEST(Vin, AStreamThatThrowsLeavesTheDefaultStored) {
  for (const std::ios::iostate thrown : {std::ios::eofbit, std::ios::failbit}) {
    for (const std::string& input : {std::string(), std::string("82")}) {
      SCOPED_TRACE(testing::Message() << "state " << thrown << ", input \"" << input << '"');
      std::istringstream in(input);
      in.exceptions(thrown);
      std::ostringstream out;
      double angle = 7.0;
      EXPECT_THROW(valueio::vin("Q", angle, "lf", 60.0, "", in, out), std::ios_base::failure);
      EXPECT_EQ(angle, 60.0);
      std::int16_t count = 7;
      in.clear();
      in.str(input);
      EXPECT_THROW(valueio::vin("Q", count, "d", 2.0, "", in, out), std::ios_base::failure);
      EXPECT_EQ(count, 2);
      std::string name = "bolt";
      in.clear();
      in.str(input);
      EXPECT_THROW(valueio::vin("Q", name, "s", 0.0, "", in, out), std::ios_base::failure);
      EXPECT_EQ(name, "bolt");
    }
  }
}

TEST(Vin, StringsShowAndKeepTheCurrentText) {
  Asked<std::string> kept = ask<std::string>("\n", "s", 1.0, "mm", "old text");
  EXPECT_EQ(kept.prompt, "Q [old text] ? ");
  EXPECT_EQ(kept.value, "old text");
  Asked<std::string> replaced = ask<std::string>("new text\nnext\n", "s", 1.0, "mm", "old");
  EXPECT_EQ(replaced.value, "new text");
  EXPECT_EQ(replaced.left, "next\n");
  EXPECT_EQ(ask<std::string>("", "s", 0, "", "old").value, "old");  // end of input
}

TEST(Vin, OneLineIsOneAnswer) {
  const std::string long_line = "1" + std::string(100000, '0') + "\n";
  const Asked<double> asked = ask<double>(long_line + "0.25\n", "lf", 0.5, "in");
  EXPECT_EQ(asked.value, kInf);
  EXPECT_EQ(asked.left, "0.25\n");
  const Asked<std::string> text = ask<std::string>(std::string(5000, 'x') + "\nnext\n", "s", 0);
  EXPECT_EQ(text.value, std::string(5000, 'x'));
  EXPECT_EQ(text.left, "next\n");
}

TEST(Vin, MisuseReadsNothingAndStoresNothing) {
  struct Row {
    int line;
    const char* format;
    std::string prompt;
  };
  const Row rows[] = {
      {__LINE__, "x", "Q [cf ERROR\nVIN ERROR\n"},
      {__LINE__, "d", "Q [VIN ERROR\n"},       // kind 4 is a std::int16_t
      {__LINE__, "f", "Q [VIN ERROR\n"},       // kind 8 is a float
      {__LINE__, "lf sec", "Q [VIN ERROR\n"},  // kind 0
      {__LINE__, "%d lf", "Q [VIN ERROR\n"},   // cannot show the default
      {__LINE__, "%lf%n", "Q [VIN ERROR\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    const Asked<double> asked = ask<double>("82\n", row.format, 60.0, "deg", 7.0);
    EXPECT_EQ(asked.prompt, row.prompt);
    EXPECT_EQ(asked.value, 7.0);
    EXPECT_EQ(asked.left, "82\n");
  }
}

TEST(Vin, FlushesThePromptBeforeReading) {
  struct Sink : std::stringbuf {
    int syncs = 0;
    int sync() override { return ++syncs, 0; }
  };
  // Hands out its line only through underflow, noting how often the sink was flushed by then.
  struct Source : std::streambuf {
    const Sink* sink = nullptr;
    int syncs_at_read = -1;
    std::string line = "82\n";
    int_type underflow() override {
      if (syncs_at_read >= 0) return traits_type::eof();
      syncs_at_read = sink->syncs;
      setg(line.data(), line.data(), line.data() + line.size());
      return traits_type::to_int_type(line[0]);
    }
  };
  struct Streams {
    Sink sink;
    Source source;
    std::ostream out{&sink};
    std::istream in{&source};
    Streams() { source.sink = &sink; }
  };
  Streams number;
  double angle = 0;
  valueio::vin("Angle", angle, "lf", 60.0, "deg", number.in, number.out);
  EXPECT_EQ(number.sink.str(), "Angle [60 deg] ? ");
  EXPECT_GE(number.source.syncs_at_read, 1);
  EXPECT_EQ(angle, 82.0);
  Streams text;
  std::string name = "bolt";
  valueio::vin("Name", name, "s", 0, "", text.in, text.out);
  EXPECT_EQ(text.sink.str(), "Name [bolt] ? ");
  EXPECT_GE(text.source.syncs_at_read, 1);
  EXPECT_EQ(name, "82");
}

// What a line source alone does: a read error stores the default as the end of the input does,
// a prompt longer than the library's stack piece reaches the source whole, and an exception
// from the source leaves vin with the default stored.
TEST(VinFromALineSource, AnErrorOrTheEndStoresTheDefault) {
  for (const valueio::line_status status :
       {valueio::line_status::end, valueio::line_status::error}) {
    ScriptedSource source("", status);
    double angle = 7.0;
    valueio::vin("Q", angle, "lf", 60.0, "deg", source);
    EXPECT_EQ(angle, 60.0);
    std::string name = "bolt";
    valueio::vin("Name", name, "s", 0.0, "", source);
    EXPECT_EQ(name, "bolt");
    EXPECT_EQ(source.shown, "<Q [60 deg] ? ><Name [bolt] ? >");
  }
}

TEST(VinFromALineSource, ALongPromptArrivesWhole) {
  for (const std::size_t size : {400U, 511U, 512U, 513U, 5000U}) {
    SCOPED_TRACE(testing::Message() << "label of " << size);
    const std::string label(size, 'q');
    ScriptedSource source("0.25\n");
    double hole = 0;
    valueio::vin(label, hole, "lf", 0.5, "in", source);
    EXPECT_EQ(source.shown, "<" + label + " [0.5 in] ? >");
    EXPECT_EQ(hole, 0.25);
    ScriptedSource misused("0.25\n");
    valueio::vin(label, hole, std::string("x"), 0.5, "in", misused);
    EXPECT_EQ(misused.shown, label + " [cf ERROR\nVIN ERROR\n");
  }
}

TEST(VinFromALineSource, WhatTheSourceThrowsLeavesTheDefaultStored) {
  struct Throwing final : valueio::line_source {
    valueio::source_line read_line(std::string_view) override { throw std::runtime_error("gone"); }
    void write(std::string_view) override {}
  } source;
  double angle = 7.0;
  EXPECT_THROW(valueio::vin("Q", angle, "lf", 60.0, "", source), std::runtime_error);
  EXPECT_EQ(angle, 60.0);
}

}  // namespace
