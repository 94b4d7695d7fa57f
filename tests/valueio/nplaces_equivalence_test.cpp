// nplaces and the text vpr shows, against their definition by snprintf and strtod, over millions
// of generated values: random bit patterns, short decimals, binary ties, and values placed just
// inside and outside the 1e-9 tolerance, where skipping a decimals count would first go wrong.
#include <gtest/gtest.h>
#include <valueio/valueio.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "c_stream.h"
#include "sweep.h"

namespace {

// x as its type holds it: where the arithmetic is wider than the type (x87), a result is held
// wider until stored, through casts and assignments too, and the definition compares in the
// value's own type.
template <typename Real>
Real stored(Real x) {
  volatile Real held = x;
  return held;
}

// The definition: write with 0, 1, ... 9 decimals, read back, stop within 1e-9.
template <typename Real>
int defined_nplaces(Real value, char letter) {
  for (int decimals = 0; decimals <= 9; ++decimals) {
    const char directive[] = {'%', '.', static_cast<char>('0' + decimals), letter, '\0'};
    char text[512];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(text, sizeof text, directive, static_cast<double>(value));
#pragma GCC diagnostic pop
    const auto back = stored(static_cast<Real>(std::strtod(text, nullptr)));
    const Real difference = stored<Real>(value - back);
    if (static_cast<double>(std::fabs(difference)) < 1e-9) return decimals;
  }
  return 10;
}

class Values {
 public:
  explicit Values(std::uint64_t seed) : random_(seed) {}
  double next() {
    switch (random_() % 5) {
      case 0: {  // any finite bit pattern
        double value;
        do {
          const std::uint64_t bits = random_();
          std::memcpy(&value, &bits, sizeof value);
        } while (!std::isfinite(value));
        return value;
      }
      case 1:  // a short decimal of any size
        return sign() * static_cast<double>(random_() % 100000000) * std::pow(10.0, exponent());
      case 2:  // a binary fraction, often an exact tie when rounded
        return sign() * std::ldexp(static_cast<double>(random_() % 1000000), -int(random_() % 40));
      default: {  // a few decimals, moved by about the tolerance
        const int decimals = static_cast<int>(random_() % 10);
        const double base = std::nearbyint(uniform(-2e5, 2e5) * std::pow(10.0, decimals)) /
                            std::pow(10.0, decimals);
        return base + uniform(-2.5e-9, 2.5e-9);
      }
    }
  }

 private:
  double sign() { return random_() % 2 ? 1.0 : -1.0; }
  int exponent() { return static_cast<int>(random_() % 40) - 25; }
  double uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  std::mt19937_64 random_;
};

TEST(NplacesEquivalence, DoublesMatchTheDefinition) {
  Values values(20261222);
  std::array<long, 11> answers{};
  long mismatches = 0;
  for (int i = 0; i < sweep::count(1'000'000); ++i) {
    const double value = values.next();
    for (char letter : {'f', 'e', 'g'}) {
      const char format[] = {'l', letter, '\0'};
      const int want = defined_nplaces(value, letter);
      const int got = valueio::nplaces(value, format);
      ++answers[static_cast<std::size_t>(want)];
      if (got != want && ++mismatches <= 10) {
        ADD_FAILURE() << "nplaces(" << std::hexfloat << value << ", \"" << format << "\") = " << got
                      << ", by definition " << want;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  for (std::size_t count = 0; count < answers.size(); ++count) {
    EXPECT_GT(answers[count], sweep::count(1000)) << "too few values need " << count << " decimals";
  }
}

TEST(NplacesEquivalence, FloatsMatchTheDefinition) {
  Values values(7);
  long mismatches = 0;
  for (int i = 0; i < sweep::count(1'000'000); ++i) {
    const auto value = static_cast<float>(values.next());
    if (!std::isfinite(value)) continue;
    for (char letter : {'f', 'e'}) {
      const char format[] = {letter, '\0'};
      const int want = defined_nplaces(value, letter);
      const int got = valueio::nplaces(value, format);
      if (got != want && ++mismatches <= 10) {
        ADD_FAILURE() << "nplaces(" << std::hexfloat << value << "f, \"" << format
                      << "\") = " << got << ", by definition " << want;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// A bare "lf" (and "f" of a float) shows the text that the C formatter writes with the same
// decimals, but for the commas between thousands.
template <typename Real>
void expect_shown_as_written(Real value, const char* format, long& mismatches) {
  const int decimals = defined_nplaces(value, 'f');
  char written[512];
  std::snprintf(written, sizeof written, "%.*f", decimals, static_cast<double>(value));
  const testing_c_stream::TempFile out;
  valueio::vpr("", value, valueio::runtime(format), out.get());
  std::string shown = out.text();
  std::erase(shown, ',');
  if (shown != written && ++mismatches <= 10) {
    ADD_FAILURE() << std::hexfloat << value << ": \"" << shown << "\" against \"" << written << '"';
  }
}

TEST(NplacesEquivalence, ShownTextsMatchTheCFormatter) {
  Values values(99);
  long mismatches = 0;
  for (int i = 0; i < sweep::count(300'000); ++i) {
    const double value = values.next();
    if (std::fabs(value) > 1e30) continue;
    expect_shown_as_written(value, "lf", mismatches);
    const auto single = static_cast<float>(value);
    if (std::isfinite(single)) expect_shown_as_written(single, "f", mismatches);
  }
  EXPECT_EQ(mismatches, 0);
}

// Where the short fixed path changes its way: at 2^-11 and 2^19 to 2^21 (the bounds of its
// exponents), at an integer's neighbours, a whole 10^-9 above or below a multiple of 10^-d (nine
// decimals of 9s carrying into the integer, a last 8 or 1 near the tolerance) and at exact ties
// of the ninth decimal; each with its neighbours a few bits away.
TEST(NplacesEquivalence, TheShortPathsEdgesMatchTheDefinition) {
  const double centres[] = {0x1p-11,
                            0x1p-10,
                            0x3p-10,
                            0x1p19,
                            0x1p20,
                            0x1p21,
                            1048575.5,
                            524288.25,
                            0.9999999999,
                            3.9999999995,
                            1.0000000001,
                            0.123456789,
                            0.123456781,
                            0.1234567891,
                            0.12345679,
                            12.000000001,
                            12.000000009,
                            7.999999999,
                            0.6,
                            12345.678,
                            0.0009765625,
                            0.000488281255,
                            1048575.999999999,
                            524288.000000001,
                            0.5000000005,
                            0.4999999995,
                            2.000000002,
                            2.999999998,
                            99999.999999999,
                            0.000999999999};
  long mismatches = 0;
  for (const double centre : centres) {
    for (const double sign : {1.0, -1.0}) {
      double value = sign * centre;
      for (int i = 0; i < 4; ++i) value = std::nextafter(value, 0.0);
      for (int step = -4; step <= 4; ++step, value = std::nextafter(value, sign * 1e300)) {
        const int want = defined_nplaces(value, 'f');
        const int got = valueio::nplaces(value, "lf");
        if (got != want && ++mismatches <= 10) {
          ADD_FAILURE() << "nplaces(" << std::hexfloat << value << ", \"lf\") = " << got
                        << ", by definition " << want;
        }
        expect_shown_as_written(value, "lf", mismatches);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
