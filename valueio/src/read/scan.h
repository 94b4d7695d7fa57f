// Reading an answer: one line, taken as the kind's scanf conversion takes it, in the "C"
// conventions whatever the locale, in bounded memory however long the line; and beyond scanf,
// the two forms in which the library shows numbers, so that what it shows reads back, and for
// the reals the fractions in which inch sizes are written.
#ifndef VALUEIO_SRC_READ_SCAN_H_
#define VALUEIO_SRC_READ_SCAN_H_

#include <valueio/valueio.h>

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace valueio {
inline namespace v3 {
namespace detail {

class Input;

// The reader takes its characters from a source with peek() and next(). peek() gives kNone
// past the end, and may give a line feed or a NUL, which the reader takes as part of no value:
// they end the text as its end does. Where a look-ahead finds that the value ended earlier,
// the reader goes back to a mark() and reads no further: a text in memory then points just past
// the value again; a stream cannot give its characters back, nor need it, as the rest of its
// line is dropped whatever it holds.
inline constexpr int kNone = -1;

// One line of the input, read a character at a time and never held whole.
class Line {
 public:
  static constexpr int kNone = detail::kNone;
  struct Mark {};

  explicit Line(Input& in);
  int peek() const { return c_ < 0 || c_ == '\n' || c_ == '\0' ? kNone : c_; }
  void next();
  Mark mark() const { return {}; }
  void back_to(Mark) {}
  // The unit text of the question the line answers.
  std::string_view asked() const;
  // Reads up to and past the line feed; false when the input ended or failed with nothing read.
  bool finish();
  bool failed() const;

 private:
  Input* in_;
  int c_;
  bool any_ = false;
};

// A text in memory, and where the reading has got to.
class Text {
 public:
  using Mark = const char*;

  // `asked`: the unit a length or an angle typed in another is converted into, "" for none.
  explicit Text(std::string_view text, std::string_view asked = {})
      : at_(text.data()), end_(text.data() + text.size()), asked_(asked) {}
  int peek() const { return at_ != end_ ? static_cast<unsigned char>(*at_) : kNone; }
  void next() { ++at_; }
  Mark mark() const { return at_; }
  void back_to(Mark mark) { at_ = mark; }
  const char* position() const { return at_; }
  const char* end() const { return end_; }
  std::string_view asked() const { return asked_; }

 private:
  const char* at_;
  const char* end_;
  std::string_view asked_;
};

// The leading value as scanf's "%c", "%hd"/"%d"/"%ld" (signed), "%hu"/"%u"/"%lu", "%f" and
// "%lf" read it; false when there is none. An integer keeps the low bits of the whole number
// typed, however many digits it has. Past scanf, where `thousands` says so (kinds 4 to 7) and
// always for the reals (kinds 8 and 9), digits grouped in threes by commas ("1,234,567", as
// vpr shows them) are read whole; and a real is read in engineering notation ("12.5 E3") and
// as a fraction of integers ("5/8", "1 1/4", "1-1/4"), with a decimal comma where the digits
// cannot be a group ("0,5", "1,25"), and in the unit typed after it where the source's asked
// unit names one of the same quantity ("12.7mm" asked in "in" is 0.5).
// Instantiated for Line and for Text (an answer that a line source gives, or scan()'s text).
template <typename Source>
bool read_char(Source& in, char& value);
template <typename Source>
bool read_integer(Source& in, std::uint64_t& bits, bool thousands);
template <typename Source, std::floating_point Real>
bool read_real(Source& in, Real& value);

// The same for a variable of any type but std::string, with the kind of its format text.
template <typename T, typename Source>
bool scan_value(Source& in, T& value, int kind) {
  if constexpr (std::integral<T> && !std::same_as<T, char>) {
    std::uint64_t bits = 0;
    if (!read_integer(in, bits, kind >= 4)) return false;
    value = static_cast<T>(bits);  // the low bits, as storing a wider integer keeps them
    return true;
  } else if constexpr (std::same_as<T, char>) {
    return read_char(in, value);
  } else {
    return read_real(in, value);
  }
}

// The whole line, for a string.
bool read_line(Input& in, std::string& line);

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_READ_SCAN_H_
