// Reading an answer in the unit typed: the units the reader knows, each of its quantity and
// exact size, and a typed number, as its exact digits or fraction, converted from the unit typed
// into the unit asked in and rounded once to the variable's type.
#ifndef VALUEIO_SRC_READ_UNITS_H_
#define VALUEIO_SRC_READ_UNITS_H_

#include <valueio/valueio.h>

#include <cstdint>
#include <string_view>

namespace valueio {
inline namespace v3 {
namespace detail {

// A known unit: its quantity and its size in the least unit of that quantity (a length in units
// of 0.2 µm, so that an inch, 25.4 mm by definition, and a thou are whole numbers of them).
struct Unit {
  int quantity;  // 0 for none: a word the table does not hold
  std::uint32_t size;
};

// The unit a word names, matched without regard to case ("MM" is "mm"); none for any other.
Unit unit_named(std::string_view word);

// The unit an asked unit text names: the whole text, blanks around it aside ("in/min" names none).
Unit asked_unit(std::string_view text);

// The longest unit word, in bytes ("degrees"): a longer word names none.
inline constexpr int kLongestUnitWord = 7;

// What the digits a reader drops past those it holds give a conversion: floor(381 r), where r
// is 0.d1d2... of the dropped digits. A conversion multiplies the held digits by 1, 3, 127 or
// 381 (each a divisor of 381), and the dropped part's carry into them, floor(p r), is this
// floor divided by 381 / p; what is left below it is nonzero wherever r is, as p has no factor
// 2 or 5. Read a digit at a time in bounded state: the first digits exactly, then, while the
// floor still lies between two integers, the gap to the upper one scaled by each digit.
class DroppedDigits {
 public:
  void digit(int d) {
    if (state_ == State::exact) {
      head_ = head_ * 10 + static_cast<std::uint64_t>(d);
      if (++count_ == kExactDigits) start_comparing();
    } else if (state_ == State::comparing) {
      gap_ = 10 * gap_ - 381 * d;
      if (gap_ <= 0 || gap_ >= 381) {
        floor_ = gap_ <= 0 ? upper_ : upper_ - 1;
        state_ = State::decided;
      }
    }
  }
  std::uint32_t times_381() const {
    if (state_ == State::decided) return floor_;
    if (state_ == State::comparing) return upper_ - 1;
    std::uint64_t scale = 1;
    for (int i = 0; i < count_; ++i) scale *= 10;
    return static_cast<std::uint32_t>(381 * head_ / scale);
  }

 private:
  // 381 times 15 digits is below 2^63.
  static constexpr int kExactDigits = 15;
  static constexpr std::uint64_t kExactScale = 1'000'000'000'000'000;

  // 381 r lies in [381 head / 10^15, that + 381 / 10^15): one integer below it, or two.
  void start_comparing() {
    const std::uint64_t product = 381 * head_;
    const auto whole = static_cast<std::uint32_t>(product / kExactScale);
    const std::uint64_t rest = product % kExactScale;
    if (rest + 381 <= kExactScale) {
      floor_ = whole;
      state_ = State::decided;
    } else {
      upper_ = whole + 1;
      gap_ = static_cast<std::int32_t>(kExactScale - rest);  // upper - 381 r_k, times 10^k
      state_ = State::comparing;
    }
  }

  enum class State : std::uint8_t { exact, comparing, decided };
  std::uint64_t head_ = 0;
  std::int32_t gap_ = 0;  // within (0, 381) while comparing
  std::uint32_t upper_ = 0;
  std::uint32_t floor_ = 0;
  int count_ = 0;
  State state_ = State::exact;
};

// A number in `from` converted into `to`, two units of the same quantity: the magnitude
// d1.d2...dn * 10^place, its digits as decimal_to_double takes them (`more`: nonzero digits
// followed the ones given, and `dropped` what they come to), or the magnitude whole + numerator
// / denominator as fraction_to_double takes them; the exact product rounded once to the type,
// ties to even.
double decimal_in_unit(std::string_view digits, bool more, const DroppedDigits& dropped,
                       std::int64_t place, Unit from, Unit to, double);
float decimal_in_unit(std::string_view digits, bool more, const DroppedDigits& dropped,
                      std::int64_t place, Unit from, Unit to, float);
double fraction_in_unit(std::uint64_t whole, std::uint64_t numerator, std::uint64_t denominator,
                        Unit from, Unit to, double);
float fraction_in_unit(std::uint64_t whole, std::uint64_t numerator, std::uint64_t denominator,
                       Unit from, Unit to, float);

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_READ_UNITS_H_
