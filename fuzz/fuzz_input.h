// Takes a fuzzer's bytes apart into the choices and texts a target needs.
#ifndef COUNTERSINK_FUZZ_FUZZ_INPUT_H_
#define COUNTERSINK_FUZZ_FUZZ_INPUT_H_

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace fuzz {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size)
      : text_(reinterpret_cast<const char*>(data), size) {}

  // The next byte, or 0 once the input is used up.
  std::uint8_t byte() {
    if (text_.empty()) return 0;
    const auto b = static_cast<std::uint8_t>(text_[0]);
    text_.remove_prefix(1);
    return b;
  }
  // The next sizeof(T) bytes as a T, zero-padded when the input runs out.
  template <typename T>
  T raw() {
    unsigned char bytes[sizeof(T)] = {};
    const std::size_t n = std::min(sizeof(T), text_.size());
    std::memcpy(bytes, text_.data(), n);
    text_.remove_prefix(n);
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }
  // Up to the next line feed, which is consumed.
  std::string line() {
    const std::size_t end = text_.find('\n');
    std::string taken(text_.substr(0, end));
    text_.remove_prefix(end == std::string_view::npos ? text_.size() : end + 1);
    return taken;
  }
  std::string rest() {
    std::string taken(text_);
    text_ = {};
    return taken;
  }
  // A format text: one of the table's, or, for a byte beyond it, a line of the input itself.
  template <std::size_t N>
  std::string pick(const char* const (&table)[N]) {
    const std::uint8_t choice = byte();
    return choice < N ? std::string(table[choice]) : line();
  }

 private:
  std::string_view text_;
};

// Formats that cover all ten kinds, the quirks of the kind rules, and texts with "%" of every
// sort, good and bad.
inline constexpr const char* kFormats[] = {
    "c",       "s",       "hd",     "hi",      "hu",        "d",           "i",
    "u",       "ld",      "lu",     "Ld",      "f",         "e",           "g",
    "E",       "G",       "F",      "lf",      "le",        "lg",          "lE",
    "lG",      "Lf",      "lf sec", "lf in/s", "d deg",     "lf deg",      "lf\n",
    "\nlf",    "lf mm2",  "x",      "h",       "l",         "hf",          "hlf",
    "hl",      "",        "%8.3f",  "%.3lf",   "%-12.4le|", "%+.2lE mm",   "%#lg",
    "%Lf",     "%La",     "%la",    "%.0lf",   "%.10lf",    "%d",          "%s",
    "%c",      "%5c",     "%-6s",   "%hd",     "%hhu",      "%llu",        "%08ld",
    "%'ld",    "%x d",    "%lx lu", "%n",      "%lf%n",     "%*d",         "%.*lf",
    "%1$lf",   "%ld %ld", "%%",     "%lf%%",   "100%% %lf", "Speed %.1lf", "%.9999lf",
    "%99999d", "%",       "%l",     "%ls",     "%lc",       "%hf",         "%jd",
    "%zu",     "%p lf",   "%lf %"};

}  // namespace fuzz

#endif  // COUNTERSINK_FUZZ_FUZZ_INPUT_H_
