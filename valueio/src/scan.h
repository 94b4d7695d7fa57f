// Reading an answer: one line, taken as the kind's scanf conversion takes it, in the "C"
// conventions whatever the locale, in bounded memory however long the line.
#ifndef VALUEIO_SRC_SCAN_H_
#define VALUEIO_SRC_SCAN_H_

#include <cstdint>
#include <string>

namespace valueio::detail {

class Input;

// One line of the input, read a character at a time and never held whole.
class Line {
 public:
  static constexpr int kNone = -1;  // past the text: its end, its line feed or a NUL in it

  explicit Line(Input& in);
  int peek() const { return c_ < 0 || c_ == '\n' || c_ == '\0' ? kNone : c_; }
  void next();
  // Reads up to and past the line feed; false when the input ended or failed with nothing read.
  bool finish();
  bool failed() const;

 private:
  Input& in_;
  int c_;
  bool any_ = false;
};

// The leading value of the line as scanf's "%c", "%hd"/"%d"/"%ld" (signed), "%hu"/"%u"/"%lu",
// "%f" and "%lf" read it; false when it holds none. An integer keeps the low bits of the whole
// number typed, however many digits it has.
bool scan(Line& line, char& value);
bool scan_integer(Line& line, std::uint64_t& bits);
bool scan(Line& line, float& value);
bool scan(Line& line, double& value);

// The whole line, for a string.
bool read_line(Input& in, std::string& line);

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_SCAN_H_
