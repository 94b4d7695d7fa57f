// vin on any format text, default and answer line, into a variable of any type; and scan of the
// same text, which reads what vin reads.
#include <valueio/valueio.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <sstream>
#include <string_view>
#include <system_error>

#include "check.h"
#include "fuzz_input.h"

namespace {

using fuzz::require;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kDefaults[] = {
    0.0,     -0.0,         0.5,    0.6,          60.0,
    65535.0, -1.0,         2.7,    -2.7,         12345.678,
    1e300,   -1e300,       kInf,   -kInf,        std::numeric_limits<double>::quiet_NaN(),
    5e-324,  3.4028235e38, 3.5e38, 4294967296.0, 9.3e18,
    1e-10};

template <valueio::Value T>
T sentinel() {
  if constexpr (std::same_as<T, std::string>) {
    return "sentinel";
  } else {
    T value;
    std::memset(&value, 0x5a, sizeof value);
    return value;
  }
}

template <valueio::Value T>
bool same(const T& a, const T& b) {
  if constexpr (std::same_as<T, std::string>) {
    return a == b;
  } else {
    return std::memcmp(&a, &b, sizeof a) == 0;  // NaNs included
  }
}

template <valueio::Value T>
T ask(const std::string& format, double default_value, const std::string& answer,
      std::string* prompt, std::size_t* read) {
  T value = sentinel<T>();
  std::istringstream in(answer);
  std::ostringstream out;
  valueio::vin("Q", value, format, default_value, "u", in, out);
  *prompt = out.str();
  in.clear();
  *read = static_cast<std::size_t>(in.tellg());
  return value;
}

template <valueio::Value T>
std::from_chars_result scan(std::string_view text, T& value, const std::string& format) {
  value = sentinel<T>();
  return valueio::scan(text, value, format);
}

// scan of the answer as a text: it reads the value vin read from it as a line (or, for a string,
// the line up to a NUL, which vin keeps and a text ends at), and nothing where vin stored the
// default or kept the string; its ptr lies within the line, just past the value, which it reads
// again alone; and it leaves the variable as it was when it reads nothing.
template <valueio::Value T>
void check_scan(const std::string& format, const std::string& answer, const T& asked,
                const T& defaulted) {
  T value;
  const std::from_chars_result result = scan(answer, value, format);
  const std::size_t line = std::min(answer.find('\n'), answer.find('\0'));
  require(
      result.ptr >= answer.data() && result.ptr <= answer.data() + std::min(line, answer.size()),
      "scan points within the line");
  if (result.ec != std::errc{}) {
    require(result.ec == std::errc::invalid_argument && result.ptr == answer.data(),
            "scan that reads nothing says so and points at the start");
    require(same(value, sentinel<T>()), "scan that reads nothing leaves the variable as it was");
    if constexpr (std::same_as<T, std::string>) {
      require(same(asked, sentinel<T>()) || asked.starts_with('\0'),
              "scan reads nothing where vin keeps the string");
    } else {
      require(same(asked, defaulted), "scan reads nothing where vin stores the default");
    }
    return;
  }
  if constexpr (std::same_as<T, std::string>) {
    require(value == asked.substr(0, asked.find('\0')), "scan reads the line vin reads");
  } else {
    require(same(value, asked), "scan reads the value vin reads");
  }
  const std::string taken(answer.data(), result.ptr);
  T again;
  const std::from_chars_result alone = scan(taken, again, format);
  require(alone.ec == std::errc{} && alone.ptr == taken.data() + taken.size() && same(again, value),
          "the text scan took reads alone as the same value");
}

template <valueio::Value T>
void check(const std::string& format, double default_value, const std::string& answer) {
  std::string prompt;
  std::size_t read = 0;
  const T value = ask<T>(format, default_value, answer, &prompt, &read);
  if (prompt.ends_with("VIN ERROR\n")) {
    T scanned;
    const std::from_chars_result result = scan(answer, scanned, format);
    require(result.ec == std::errc::invalid_argument && result.ptr == answer.data() &&
                same(scanned, sentinel<T>()),
            "scan of a misused text reads nothing");
    require(prompt == "Q [VIN ERROR\n" || prompt == "Q [cf ERROR\nVIN ERROR\n",
            "a misuse writes the label, its error lines and nothing else");
    require(same(value, sentinel<T>()), "a misuse leaves the variable as it was");
    require(read == 0, "a misuse reads nothing");
    return;
  }
  require(prompt.starts_with("Q ["), "the prompt opens with the label and \" [\"");
  if constexpr (std::same_as<T, std::string>) {
    require(prompt == "Q [sentinel] ? ", "a string prompt shows the current text");
  } else {
    require(prompt.ends_with(" u] ? "), "the prompt closes with the unit and \"] ? \"");
  }
  const std::size_t line_end = answer.find('\n');
  require(read == (line_end == std::string::npos ? answer.size() : line_end + 1),
          "exactly one line is read");

  // An empty answer and no answer at all both store the default, or keep a string.
  std::string again_prompt;
  std::size_t again_read = 0;
  const T defaulted = ask<T>(format, default_value, "", &again_prompt, &again_read);
  if (answer.empty() || answer[0] == '\n') {
    require(same(value, defaulted), "an empty answer stores what end of input stores");
  }
  check_scan(format, answer, value, defaulted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::size_t type = input.byte() % valueio::detail::ValueTypes::size;
  const std::uint8_t default_choice = input.byte();
  const double default_value =
      default_choice < std::size(kDefaults) ? kDefaults[default_choice] : input.raw<double>();
  const std::string format = input.pick(fuzz::kFormats);
  const std::string answer = input.rest();
  valueio::detail::with_value_type(type,
                                   [&]<typename T>() { check<T>(format, default_value, answer); });
  return 0;
}
