// What vpr shows, scan and vin read back as the value shown: random values of every number
// type, shown with bare texts and with decimal "%" conversions, read back.
#include <gtest/gtest.h>
#include <valueio/valueio.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

#include "shown_number.h"
#include "sweep.h"

namespace {

// Formats of every number kind, with widths, precisions and the flags that keep a number
// readable.
constexpr const char* kRealFormats[] = {"lf",       "le",      "lg",        "lf deg", "lE in",
                                        "%.3lf in", "%12.1lf", "%-14.4le|", "%+lf",   "% .2lg",
                                        "%.0lf",    "%lG",     "%.12le",    "Lf",     "%20.9lf"};
constexpr const char* kFloatFormats[] = {"f", "e", "g", "%.3f", "%+12.2e", "% g", "%-9.1f;", "E"};
constexpr const char* kShortFormats[] = {"d", "%6d", "%+d", "% i", "%-8d|", "hd", "%hhd"};
constexpr const char* kUnsignedShortFormats[] = {"u", "%7u", "hu", "%-6hu;", "%d u"};
constexpr const char* kLongFormats[] = {"ld", "%14ld", "%+ld", "Ld", "%hd ld", "%-13li|"};
constexpr const char* kUnsignedLongFormats[] = {"lu", "%12lu", "%d lu", "%hu lu"};

template <typename T>
T random_value(std::mt19937_64& random) {
  if constexpr (std::is_floating_point_v<T>) {
    // Every bit pattern half of the time, values of everyday sizes the other half.
    using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
    if (random() % 2) return std::bit_cast<T>(static_cast<Bits>(random()));
    return static_cast<T>(std::uniform_real_distribution<double>(-1e7, 1e7)(random));
  } else {
    return static_cast<T>(random());
  }
}

template <typename T, std::size_t N>
void expect_round_trips(const char* const (&formats)[N], int count) {
  std::mt19937_64 random(20261225);
  for (int i = 0; i < sweep::count(count); ++i) {
    const T value = random_value<T>(random);
    const char* format = formats[static_cast<std::size_t>(i) % N];
    if (!shown_number::reads_back(value, format)) continue;
    const std::string shown = valueio::format(value, valueio::runtime(format));
    SCOPED_TRACE(testing::Message() << '"' << format << "\" shows \"" << shown << '"');
    const T want = shown_number::value_of<T>(shown_number::plain(shown));

    T scanned{};
    const auto result = valueio::scan(shown, scanned, valueio::runtime(format));
    ASSERT_EQ(result.ec, std::errc{});
    ASSERT_EQ(std::memcmp(&scanned, &want, sizeof want), 0) << "scan read " << scanned;

    T asked{};
    std::istringstream in(shown.substr(0, shown.find('\n')) + "\n");
    std::ostringstream prompt;
    valueio::vin("Q", asked, valueio::runtime(format), 5.0, "", in, prompt);
    ASSERT_EQ(std::memcmp(&asked, &want, sizeof want), 0) << "vin read " << asked;
  }
}

TEST(RoundTrip, ShownRealsReadBackAsTheValueShown) {
  expect_round_trips<double>(kRealFormats, 30000);
  expect_round_trips<float>(kFloatFormats, 20000);
}

TEST(RoundTrip, ShownIntegersReadBackAsTheValueShown) {
  expect_round_trips<std::int16_t>(kShortFormats, 5000);
  expect_round_trips<std::uint16_t>(kUnsignedShortFormats, 5000);
  expect_round_trips<std::int32_t>(kLongFormats, 5000);
  expect_round_trips<std::uint32_t>(kUnsignedLongFormats, 5000);
}

}  // namespace
