// vin on any format text, default and answer line, into a variable of any type.
#include <valueio/valueio.h>

#include <cstring>
#include <limits>
#include <sstream>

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
void check(const std::string& format, double default_value, const std::string& answer) {
  std::string prompt;
  std::size_t read = 0;
  const T value = ask<T>(format, default_value, answer, &prompt, &read);
  if (prompt.ends_with("VIN ERROR\n")) {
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
  if (answer.empty() || answer[0] == '\n') {
    std::string again_prompt;
    std::size_t again_read = 0;
    require(same(value, ask<T>(format, default_value, "", &again_prompt, &again_read)),
            "an empty answer stores what end of input stores");
  }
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
