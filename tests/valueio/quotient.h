// The oracle of an answer read in the unit typed: the exact rational value, the typed number
// times the units' ratio, rounded once to the variable's type by the C library. Its decimal
// expansion is written out to 820 significant digits and, where a remainder is left, a final 1:
// no point halfway between two doubles has more than 767 significant digits, so that the 1 can
// only lift the value off such a point, as the remainder does.
#ifndef COUNTERSINK_TESTS_QUOTIENT_H_
#define COUNTERSINK_TESTS_QUOTIENT_H_

#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace testing_quotient {

// numerator / denominator, the denominator above 0 and both below 2^59 (ten times the remainder
// stays within 64 bits).
template <typename Real>
Real quotient(std::int64_t numerator, std::uint64_t denominator) {
  const std::uint64_t magnitude = numerator < 0 ? 0 - static_cast<std::uint64_t>(numerator)
                                                : static_cast<std::uint64_t>(numerator);
  std::string text = numerator < 0 ? "-" : "";
  const std::uint64_t whole = magnitude / denominator;
  std::uint64_t rest = magnitude % denominator;
  text += std::to_string(whole) + ".";
  std::size_t significant = whole == 0 ? 0 : std::to_string(whole).size();
  for (int places = 0; rest != 0 && significant < 820 && places < 900; ++places) {
    rest *= 10;
    const auto digit = static_cast<char>('0' + rest / denominator);
    rest %= denominator;
    text += digit;
    if (significant > 0 || digit != '0') ++significant;
  }
  if (rest != 0) text += '1';
  if constexpr (std::is_same_v<Real, float>) {
    return std::strtof(text.c_str(), nullptr);
  } else {
    return std::strtod(text.c_str(), nullptr);
  }
}

}  // namespace testing_quotient

#endif  // COUNTERSINK_TESTS_QUOTIENT_H_
