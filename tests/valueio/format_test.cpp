// The shown text as a value: format, format_to, format_to_n, formatted_size, parsed_format and
// shown, against what vpr writes; and the C++ stream exceptions that leave vpr, vin and shown.
#include <gtest/gtest.h>
#include <valueio/valueio.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <ios>
#include <iterator>
#include <limits>
#include <list>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "c_stream.h"
#include "heap_count.h"
#include "sweep.h"

namespace {

template <typename F>
int allocations_of(F&& call) {
  const heap_count::Counting counting;
  call();
  return counting.blocks();
}

// A wrapper that forwards its format text, as a caller's own would.
template <typename T>
std::string written_by_vpr(std::string_view label, const T& value,
                           const valueio::format_text<std::type_identity_t<T>>& text) {
  const testing_c_stream::TempFile file;
  valueio::vpr(label, value, text, file.get());
  return file.text();
}

const std::string k1e300_lf = valueio::format(1e300, "lf");

TEST(Format, LiteralTextsGiveTheBytesVprWrites) {
  // Each row through the literal entry point of its type: the same bytes as vpr to a C stream.
  EXPECT_EQ(valueio::format(1234567.0, "lf"), "1,234,567");
  EXPECT_EQ(valueio::format("Width", 2.5, "lf\n"), "Width = 2.5\n");
  EXPECT_EQ(valueio::format(12345.678f, "e"), "12.345677 E3");
  EXPECT_EQ(valueio::format(std::int16_t{-1}, "%o in"), "177,777 in");
  EXPECT_EQ(valueio::format(std::uint32_t{2147483648}, "%d lu"), "-2,147,483,648 lu");
  EXPECT_EQ(valueio::format('A', "c"), "A");
  EXPECT_EQ(valueio::format(std::string("bore"), "%-6s|"), "bore  |");
  EXPECT_EQ(valueio::format(1234567.5, "%12.3lf"), " 1,234,567.500");
  EXPECT_EQ(k1e300_lf, written_by_vpr("", 1e300, "lf"));
  EXPECT_EQ(k1e300_lf.size(), 401U);  // past the string made on the stack: made again, whole
  const std::string padded = valueio::format(7, std::string("%0999ld"));  // 1,331 characters
  EXPECT_EQ(padded, written_by_vpr("", 7, std::string("%0999ld")));
  EXPECT_EQ(padded.size(), 1331U);
}

// The header sends a literal of the commonest shapes to entry points of their own, and makes
// its short texts on the stack; a run-time text of the same characters takes the general path.
// Over values of every size, each literal makes the run-time text's bytes: with a label, into a
// C stream, into a char array, counted, and cut short by format_to_n.
template <typename T>
struct SameText {
  std::string_view text;
  std::string (*literal)(std::string_view label, T value);
  void (*printed)(T value, std::FILE* out);
  char* (*into)(char* out, T value);
  std::size_t (*size)(T value);
  std::size_t (*cut)(char* out, std::size_t room, T value);
};
#define VALUEIO_SAME_TEXT(T, text)                                                          \
  SameText<T> {                                                                             \
    text, [](std::string_view label, T v) { return valueio::format(label, v, text); },      \
        [](T v, std::FILE* out) { valueio::vpr("", v, text, out); },                        \
        [](char* out, T v) { return valueio::format_to(out, v, text); },                    \
        [](T v) { return valueio::formatted_size(v, text); },                               \
        [](char* out, std::size_t room, T v) {                                              \
          auto n = static_cast<std::ptrdiff_t>(room);                                       \
          return static_cast<std::size_t>(valueio::format_to_n(out, n, v, text).out - out); \
        }                                                                                   \
  }

template <typename T>
void expect_same_bytes(const SameText<T>& same, const std::vector<T>& values) {
  testing_c_stream::TempFile file;
  std::string all;
  for (const T value : values) {
    for (const std::string_view label : {"", "Width"}) {
      const std::string general = valueio::format(label, value, std::string(same.text));
      ASSERT_EQ(same.literal(label, value), general) << same.text << " " << value;
    }
    const std::string general = valueio::format(value, std::string(same.text));
    all += general;
    same.printed(value, file.get());
    // Not a byte past the text: the rest of the array keeps its marks.
    std::string array(general.size() + 8, '#');
    const char* end = same.into(array.data(), value);
    ASSERT_EQ(array, general + "########") << same.text << " " << value;
    ASSERT_EQ(end, array.data() + general.size()) << same.text << " " << value;
    ASSERT_EQ(same.size(value), general.size()) << same.text << " " << value;
    char cut[8] = {};
    const std::size_t kept = same.cut(cut, 5, value);
    ASSERT_EQ(std::string(cut, kept), general.substr(0, 5)) << same.text << " " << value;
  }
  EXPECT_EQ(file.text(), all) << same.text;
}

TEST(Format, ALiteralsShortPathMakesTheBytesOfTheSameTextAtRunTime) {
  std::mt19937_64 random(26);
  std::vector<double> reals = {0.0,
                               -0.0,
                               0.0005,
                               0.0015,
                               -0.0025,
                               999.9995,
                               1e15,
                               9e15,
                               1e300,
                               -1e-300,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::quiet_NaN()};
  std::vector<std::int32_t> longs = {0,
                                     -1,
                                     999,
                                     -1000,
                                     std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max()};
  std::uniform_real_distribution<double> exponent(-8, 17);
  for (int i = 0; i < sweep::count(20000); ++i) {
    reals.push_back(std::bit_cast<double>(random()));
    reals.push_back((random() % 2 ? 1 : -1) * std::pow(10.0, exponent(random)));
    longs.push_back(static_cast<std::int32_t>(random() >> (random() % 32)));
  }
  const std::vector<float> floats(reals.begin(), reals.end());
  const std::vector<std::uint32_t> unsigned_longs(longs.begin(), longs.end());
  const std::vector<std::int16_t> shorts(longs.begin(), longs.end());
  const std::vector<std::uint16_t> unsigned_shorts(longs.begin(), longs.end());

  for (const auto& same :
       {VALUEIO_SAME_TEXT(double, "%.3lf in"), VALUEIO_SAME_TEXT(double, "%.0lf"),
        VALUEIO_SAME_TEXT(double, "%.1lf"), VALUEIO_SAME_TEXT(double, "%.2lf mm\n"),
        VALUEIO_SAME_TEXT(double, "%.4lf"), VALUEIO_SAME_TEXT(double, "%lf"),
        VALUEIO_SAME_TEXT(double, "%.9lf"), VALUEIO_SAME_TEXT(double, "%.12lf"),
        VALUEIO_SAME_TEXT(double, "lf"), VALUEIO_SAME_TEXT(double, "lf in"),
        VALUEIO_SAME_TEXT(double, "le"), VALUEIO_SAME_TEXT(double, "lf deg"),
        VALUEIO_SAME_TEXT(double, "lg"), VALUEIO_SAME_TEXT(double, "lE"),
        // The most literal text a short text keeps after its number, and one more.
        VALUEIO_SAME_TEXT(double, "%.1lf mm per minute!\n"),
        VALUEIO_SAME_TEXT(double, "%.1lf mm per minute!!\n"),
        VALUEIO_SAME_TEXT(double, "lf mm/min per rev\n"),
        VALUEIO_SAME_TEXT(double, "lf mm/min, per rev\n"),
        // A line feed before a bare text's letter is not shown: a line end follows the text.
        VALUEIO_SAME_TEXT(double, "\nlf"), VALUEIO_SAME_TEXT(double, "\nlf mm per minute!"),
        VALUEIO_SAME_TEXT(double, "\nlf mm per minute!!")}) {
    expect_same_bytes(same, reals);
  }
  expect_same_bytes(VALUEIO_SAME_TEXT(float, "%.3f in"), floats);
  expect_same_bytes(VALUEIO_SAME_TEXT(float, "f"), floats);
  for (const auto& same :
       {VALUEIO_SAME_TEXT(std::int32_t, "ld"), VALUEIO_SAME_TEXT(std::int32_t, "%ld"),
        VALUEIO_SAME_TEXT(std::int32_t, "%li")}) {
    expect_same_bytes(same, longs);
  }
  expect_same_bytes(VALUEIO_SAME_TEXT(std::uint32_t, "lu"), unsigned_longs);
  expect_same_bytes(VALUEIO_SAME_TEXT(std::uint32_t, "%lu"), unsigned_longs);
  expect_same_bytes(VALUEIO_SAME_TEXT(std::int16_t, "d"), shorts);
  expect_same_bytes(VALUEIO_SAME_TEXT(std::uint16_t, "u"), unsigned_shorts);
}
#undef VALUEIO_SAME_TEXT

TEST(Format, MisusedRunTimeTextsGiveTheLinesVprWrites) {
  EXPECT_EQ(valueio::format(2.5, std::string("d")), "vpr ERROR\n");
  EXPECT_EQ(valueio::format("Width", 2.5, std::string("x")), "cf ERROR\nvpr ERROR\n");
  EXPECT_EQ(valueio::formatted_size(2.5, std::string("x")), 19U);
}

TEST(FormatTo, WritesThroughAnyOutputIteratorAndReturnsItsEnd) {
  char text[16] = {};
  char* end = valueio::format_to(text, -1234.5, "lf");
  EXPECT_EQ(std::string(text, end), "-1,234.5");

  std::string appended = "d = ";
  valueio::format_to(std::back_inserter(appended), 1e300, "lf");
  EXPECT_EQ(appended, "d = " + k1e300_lf);  // in pieces: longer than one piece of the writer

  std::list<char> letters;
  valueio::format_to(std::back_inserter(letters), std::int32_t{1234567}, "ld");
  EXPECT_EQ(std::string(letters.begin(), letters.end()), "1,234,567");
}

TEST(FormatTo, WritesNothingPastTheTextInACharArray) {
  // A char* need have room for the text alone: every byte after it is left as it was.
  const auto untouched_after = [](auto write) {
    std::array<char, 64> text;
    text.fill('#');
    const auto size = static_cast<std::size_t>(write(text.data()) - text.data());
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(size), text.end(),
                       [](char c) { return c == '#'; });
  };
  for (const double value : {-1234.5, 0.6, 1.0 / 3, 7.0, 1e15, 12345.678}) {
    EXPECT_TRUE(untouched_after([&](char* to) { return valueio::format_to(to, value, "lf"); }));
    EXPECT_TRUE(untouched_after([&](char* to) { return valueio::format_to(to, value, "le"); }));
    EXPECT_TRUE(
        untouched_after([&](char* to) { return valueio::format_to(to, value, "%.3lf in"); }));
    EXPECT_TRUE(untouched_after([&](char* to) { return valueio::format_to(to, value, "%.1lf"); }));
  }
  for (const std::int32_t value : {7, -42, 1234567}) {
    EXPECT_TRUE(untouched_after([&](char* to) { return valueio::format_to(to, value, "ld"); }));
  }
}

TEST(FormatTo, AShortTextReachesTheIteratorOnlyOnceItsFormatTextIsRead) {
  // The format text in the very string appended to: past the small-string room, so that the
  // first append moves it, and short, so that the text grows by less than its capacity too.
  for (const std::string text : {"%.3lf in, measured at the bore", "%.1lf mm"}) {
    SCOPED_TRACE(text);
    std::string appended = text;
    valueio::format_to(std::back_inserter(appended), 1234.5, appended);
    EXPECT_EQ(appended, text + valueio::format(1234.5, text));
  }
}

TEST(FormatToN, WritesAtMostNAndTellsTheWholeSize) {
  const std::string whole = valueio::format(1234567.5, "%.2lf");  // "1,234,567.50"
  for (std::ptrdiff_t n : {-1, 0, 1, 8, 12, 20}) {
    SCOPED_TRACE(n);
    std::array<char, 24> text;
    text.fill('#');
    const auto [end, size] = valueio::format_to_n(text.data(), n, 1234567.5, "%.2lf");
    const std::size_t kept = std::min<std::size_t>(n < 0 ? 0 : static_cast<std::size_t>(n), 12);
    EXPECT_EQ(size, 12);
    EXPECT_EQ(end, text.data() + kept);
    EXPECT_EQ(std::string(text.data(), kept), whole.substr(0, kept));
    EXPECT_EQ(text[kept], '#') << "a character past n";
  }
  // A text of many pieces, cut inside one of them, through a pointer and through an iterator.
  std::string cut(500, '#');
  const auto [end, size] = valueio::format_to_n(cut.data(), 390, 1e300, "lf");
  EXPECT_EQ(size, 401);
  EXPECT_EQ(cut.substr(0, 390), k1e300_lf.substr(0, 390));
  EXPECT_EQ(cut[390], '#');
  std::string through;
  valueio::format_to_n(std::back_inserter(through), 390, 1e300, "lf");
  EXPECT_EQ(through, k1e300_lf.substr(0, 390));
  EXPECT_EQ(valueio::formatted_size(1e300, "lf"), 401U);
}

// A text of `size` characters, none of them the guard byte, each piece of it unlike the next.
std::string letters(std::size_t size) {
  std::string text(size, ' ');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
  return text;
}

TEST(FormatToN, APieceLongerThanTheRoomLeftStaysInsideN) {
  // Texts longer than the caller's room, by one character and by many, and longer than the
  // writer's own piece of 512 characters, each through a buffer with room for all of it after
  // n, so that a character written past n lands on a guard byte.
  constexpr char kGuard = '#';
  for (const std::size_t length : {1U, 4U, 8U, 9U, 255U, 256U, 511U, 512U, 513U, 600U, 1500U}) {
    const std::string value = letters(length);
    for (const std::size_t n : {0U, 1U, 4U, 7U, 8U, 255U, 256U, 511U, 512U, 513U, 1024U}) {
      SCOPED_TRACE(testing::Message() << length << " characters into " << n);
      std::string buffer(n + length + 16, kGuard);
      const auto [end, size] =
          valueio::format_to_n(buffer.data(), static_cast<std::ptrdiff_t>(n), value, "s");
      const std::size_t kept = std::min(n, length);
      EXPECT_EQ(size, static_cast<std::ptrdiff_t>(length));
      EXPECT_EQ(end, buffer.data() + kept);
      EXPECT_EQ(buffer.substr(0, kept), value.substr(0, kept));
      EXPECT_EQ(buffer.find_first_not_of(kGuard, kept), std::string::npos) << "a character past n";
    }
  }
}

TEST(Format, LabelsAndStringsLongerThanAPieceAreWrittenWhole) {
  // Past the string's buffer on the stack (256) and the writer's piece (512), by one and by many.
  for (const std::size_t length : {255U, 256U, 257U, 511U, 512U, 513U, 600U, 1500U, 5000U}) {
    SCOPED_TRACE(testing::Message() << length << " characters");
    const std::string long_text = letters(length);
    EXPECT_EQ(valueio::format(long_text, "s"), long_text);
    EXPECT_EQ(valueio::format(long_text, "[%s]"), "[" + long_text + "]");
    EXPECT_EQ(valueio::format(long_text, 2.5, "lf"), long_text + " = 2.5");
    EXPECT_EQ(valueio::format(long_text, long_text, "s"), long_text + " = " + long_text);
    EXPECT_EQ(written_by_vpr(long_text, 1234.5, "lf\n"), long_text + " = 1,234.5\n");
    EXPECT_EQ(written_by_vpr(long_text, long_text, "%s|"), long_text + " = " + long_text + "|");
    EXPECT_EQ(written_by_vpr("", long_text, "s"), long_text);
  }
}

TEST(Format, TakesNoHeapButTheStringItReturns) {
  char text[32];
  EXPECT_EQ(allocations_of([&] { valueio::format_to(text, 1234567.0, "lf"); }), 0);
  EXPECT_EQ(allocations_of([&] { valueio::format_to_n(text, 4, 1e300, "lf"); }), 0);
  EXPECT_EQ(allocations_of([&] { (void)valueio::formatted_size(1e300, "lf"); }), 0);
  EXPECT_EQ(allocations_of([&] { (void)valueio::format(60.0, "lf"); }), 0);  // a small string
  EXPECT_EQ(allocations_of([&] { (void)valueio::format(1.0 / 3, "%.30lf"); }), 1);
  EXPECT_EQ(allocations_of([&] { (void)valueio::format(1e300, "lf"); }), 1);
}

TEST(Format, AStringLongerThanAnyStringsOwnRoomIsNotCopied) {
  // Past the small-string room of either standard library (15 and 22 characters).
  const std::string name = "countersink, 82 degree, 3 flute";
  char text[64];
  const std::string want = "Tool = " + name;
  EXPECT_EQ(allocations_of([&] { valueio::format_to(text, name, "s"); }), 0);
  EXPECT_EQ(allocations_of([&] { valueio::format_to_n(text, 8, name, "s"); }), 0);
  EXPECT_EQ(allocations_of([&] { (void)valueio::formatted_size(name, "%40s"); }), 0);
  EXPECT_EQ(allocations_of([&] { (void)valueio::format("Tool", name, "s"); }), 1);
  const testing_c_stream::TempFile file;
  EXPECT_EQ(allocations_of([&] { valueio::vpr("Tool", name, "s", file.get()); }), 0);
  EXPECT_EQ(allocations_of([&] { valueio::vpr("Tool", name, std::string_view("s"), file.get()); }),
            0);
  EXPECT_EQ(file.text(), want + want);
}

TEST(ParsedFormat, SaysWhyARunTimeTextDoesNotFitByTheCompilersNames) {
  const struct {
    const char* text;
    valueio::format_error want;
  } rows[] = {
      {"%.1lf rpm", valueio::format_error::none},
      {"d", valueio::format_error::kind_4_wants_a_std_int16_t_variable},
      {"x", valueio::format_error::format_text_has_no_value_kind},
      {"%lf %lf", valueio::format_error::format_text_has_more_than_one_conversion},
      {"%n lf", valueio::format_error::conversions_n_and_p_are_refused},
      {"%*lf", valueio::format_error::star_and_dollar_fields_are_refused},
      {"%12345lf", valueio::format_error::width_or_precision_has_more_than_four_digits},
      {"%llf", valueio::format_error::length_does_not_fit_the_conversion_letter},
      {"%lu lf", valueio::format_error::conversion_letter_cannot_show_the_value_type},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const std::string text = row.text;
    const valueio::parsed_format<double> parsed(text);
    EXPECT_EQ(valueio::to_string(parsed.error()), valueio::to_string(row.want));
    EXPECT_EQ(static_cast<bool>(parsed), row.want == valueio::format_error::none);
    EXPECT_EQ(valueio::check<double>(text), row.want);
    // Used, it writes what the same text at run time writes.
    EXPECT_EQ(valueio::format(2.5, parsed), valueio::format(2.5, text));
  }
  EXPECT_EQ(valueio::to_string(valueio::format_error::kind_9_wants_a_double_variable),
            "kind_9_wants_a_double_variable");
  EXPECT_EQ(valueio::to_string(valueio::format_error::none), "none");
  static_assert(valueio::check<std::int16_t>("%5hd") == valueio::format_error::none);
  static_assert(valueio::check<float>("lf") ==
                valueio::format_error::kind_9_wants_a_double_variable);
}

TEST(ParsedFormat, AFittingTextIsUsedAsALiteralIs) {
  const std::string text = "lf deg";
  const valueio::parsed_format<double> angle(text);
  EXPECT_EQ(valueio::format(82.5, angle), "82.5 E0 deg");
  EXPECT_EQ(written_by_vpr("Angle", 82.5, angle), "Angle = 82.5 E0 deg");
  double read = 0;
  std::istringstream in("91\n");
  std::ostringstream prompt;
  valueio::vin("Angle", read, angle, 60.0, "", in, prompt);
  EXPECT_EQ(prompt.str(), "Angle [60 E0 deg] ? ");
  EXPECT_EQ(read, 91.0);
}

TEST(Shown, WritesTheShownTextIntoAStream) {
  std::ostringstream out;
  const std::string unfit = "d";  // a temporary std::string is refused (tests/compile)
  out << '[' << valueio::shown(1234.5, "lf") << "] [" << valueio::shown(std::int16_t{-7}, "%4hd")
      << "] [" << valueio::shown(2.5, unfit) << ']';
  EXPECT_EQ(out.str(), "[1,234.5] [  -7] [vpr ERROR\n]");
  const std::string name = "bore";
  const auto held = valueio::shown(name, "s");
  out.str("");
  out << held;
  EXPECT_EQ(out.str(), "bore");
}

// A shown value made from a parsed_format that is gone by the time it is written: it holds its
// own copy of the description.
valueio::shown_value<double> shown_with_a_local_description(double value) {
  const valueio::parsed_format<double> local("%.2lf in");
  return valueio::shown(value, local);
}

TEST(Shown, OutlivesTheParsedFormatItWasMadeWith) {
  std::ostringstream out;
  const auto from_temporary = valueio::shown(1234.5, valueio::parsed_format<double>("%.2lf in"));
  out << from_temporary << ' ' << shown_with_a_local_description(0.25);
  EXPECT_EQ(out.str(), "1,234.50 in 0.25 in");
}

TEST(Shown, TakesTheStreamsWidthAsAStringOfTheSameBytesDoes) {
  const struct {
    std::ios_base::fmtflags adjust;
    char fill;
    int width;
  } rows[] = {
      {std::ios_base::right, ' ', 10},    {std::ios_base::left, '*', 10},
      {std::ios_base::internal, '0', 12}, {std::ios_base::right, ' ', 3},
      {std::ios_base::right, '.', 700},  // wider than a piece of the library's
      {std::ios_base::left, '*', 20},     {std::ios_base::left, '_', 900},
  };
  // A short text made on the stack, and texts the long way: a field of its own, and a text
  // longer than a piece.
  const std::string wide = "lf" + std::string(600, '-');
  for (const valueio::parsed_format<double>& text :
       {valueio::parsed_format<double>("lf in"), valueio::parsed_format<double>("%12.2lf"),
        valueio::parsed_format<double>(wide)}) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(text.text().substr(0, 8)) + " " + std::to_string(row.width));
      std::ostringstream got;
      std::ostringstream want;
      for (std::ostringstream* out : {&got, &want}) {
        out->setf(row.adjust, std::ios_base::adjustfield);
        out->fill(row.fill);
        out->width(row.width);
      }
      got << valueio::shown(-1234.5, text) << '|' << 7;
      want << valueio::format(-1234.5, text) << '|' << 7;
      EXPECT_EQ(got.str(), want.str());  // padded, and the width reset for the next insertion
      EXPECT_EQ(got.width(), 0);
    }
  }
}

// A stream whose every write fails.
class FailingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(StreamExceptions, AFailedWriteThrowsTheStreamsOwnExceptionOutOfTheCall) {
  FailingBuffer failing;
  std::ostream out(&failing);
  out.exceptions(std::ios::badbit);
  EXPECT_THROW(valueio::vpr("Width", 2.5, "lf\n", out), std::ios_base::failure);
  out.clear();
  EXPECT_THROW(valueio::vpr("", 1e300, std::string("%9999.1lf"), out), std::ios_base::failure);
  out.clear();
  EXPECT_THROW(out << valueio::shown(2.5, "lf"), std::ios_base::failure);
  out.clear();
  double angle = 1;
  std::istringstream in("82\n");
  EXPECT_THROW(valueio::vin("Angle", angle, "lf", 60.0, "deg", in, out), std::ios_base::failure);
}

TEST(StreamExceptions, AnIteratorsExceptionLeavesFormatTo) {
  struct Full {};
  struct Cup {  // takes five characters, then throws
    using difference_type = std::ptrdiff_t;
    int* taken;
    Cup& operator*() { return *this; }
    Cup& operator=(char) {
      if (++*taken > 5) throw Full{};
      return *this;
    }
    Cup& operator++() { return *this; }
    Cup operator++(int) { return *this; }
  };
  int taken = 0;
  EXPECT_THROW(valueio::format_to(Cup{&taken}, 1234567.0, "lf"), Full);
}

}  // namespace
