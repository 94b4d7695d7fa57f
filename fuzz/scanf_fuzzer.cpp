// vin's reading of an answer line against sscanf with the kind's conversion, in the "C"
// locale, for every type; beyond 64 bits an integer keeps its low bits where sscanf saturates,
// and the numbers vpr shows in thousands or in engineering notation are read back whole.
#include <valueio/valueio.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include "check.h"

namespace {

using fuzz::require;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The text that sscanf reads as vin reads `answer`. After the blanks and the sign that sscanf
// skips, vin reads on where sscanf stops in two forms vpr shows numbers in: for kinds 4 to 9,
// one to three digits not led by 0 and one or more groups of a comma and exactly three digits,
// with neither a digit nor a comma after the last (and for a real its "." and fraction digits
// then, but no exponent); and for kinds 8 and 9 (`real`), a decimal number without an exponent,
// then " E", an optional "-" and a digit. The same number without its commas, or with "e" in
// place of " E", is what sscanf reads as vin reads the form; any other answer sscanf reads as vin
// does, the first comma ending the number, the blank before an "E" too.
std::string as_sscanf_reads(const std::string& answer, bool real) {
  std::size_t start = answer.find_first_not_of(" \t\v\f\r");
  if (start == std::string::npos) return answer;
  if (answer[start] == '+' || answer[start] == '-') ++start;
  auto digits_from = [&answer](std::size_t at) {
    while (at < answer.size() && is_digit(answer[at])) ++at;
    return at;
  };
  const std::size_t lead = digits_from(start);
  if (lead - start >= 1 && lead - start <= 3 && answer[start] != '0' && lead < answer.size() &&
      answer[lead] == ',') {
    std::string joined = answer.substr(0, lead);
    std::size_t at = lead;
    bool groups = true;
    while (groups && at < answer.size() && answer[at] == ',') {
      const std::size_t end = digits_from(at + 1);
      groups = end - (at + 1) == 3;
      joined.append(answer, at + 1, 3);
      at = end;
    }
    if (groups) {
      if (real && at < answer.size() && answer[at] == '.') {
        joined.append(answer, at, digits_from(at + 1) - at);
      }
      return joined;
    }
  }
  if (real) {
    std::size_t end = digits_from(start);
    if (end < answer.size() && answer[end] == '.') end = digits_from(end + 1);
    const bool number = end > start && answer.compare(start, end - start, ".") != 0;
    std::size_t at = end + 2;
    if (at < answer.size() && answer[at] == '-') ++at;
    if (number && answer.compare(end, 2, " E") == 0 && at < answer.size() && is_digit(answer[at])) {
      return answer.substr(0, end) + "e" + answer.substr(end + 2);
    }
  }
  return answer;
}

// vin of `answer` against sscanf of `oracle`, the same number as sscanf reads it.
template <typename T>
void check(const std::string& answer, const char* format, const char* conversion,
           const std::string& oracle) {
  const T fallback{5};
  T want = fallback;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  if (std::sscanf(oracle.c_str(), conversion, &want) != 1) want = fallback;
#pragma GCC diagnostic pop
  T got{};
  std::istringstream in(answer + "\n");
  std::ostringstream out;
  valueio::vin("Q", got, valueio::runtime(format), 5.0, "", in, out);
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(want)) return require(std::isnan(got), "vin reads a NaN as sscanf does");
    // This C library misrounds some hexadecimal subnormals (its bug 30220), where vin's own
    // reading is right (tests/read_real_test.cpp holds those to exact values): not an oracle.
    const bool hex =
        answer.find("0x") != std::string::npos || answer.find("0X") != std::string::npos;
    constexpr T smallest_normal = std::numeric_limits<T>::min();
    if (hex && (std::fabs(want) <= smallest_normal || std::fabs(got) <= smallest_normal)) return;
  }
  if (std::memcmp(&got, &want, sizeof got) != 0) {
    std::fprintf(stderr, "%s of [%s]: vin %g, sscanf %g\n", conversion, answer.c_str(),
                 static_cast<double>(got), static_cast<double>(want));
  }
  require(std::memcmp(&got, &want, sizeof got) == 0, "vin reads as sscanf does");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string answer(reinterpret_cast<const char*>(data), size);
  answer = answer.substr(0, answer.find('\n'));
  answer = answer.substr(0, answer.find('\0'));  // sscanf's text ends there, as vin's does
  const std::string real = as_sscanf_reads(answer, true);
  check<double>(answer, "lf", "%lf", real);
  check<float>(answer, "f", "%f", real);
  check<char>(answer, "c", "%c", answer);
  auto in_range = [](const std::string& text) {
    errno = 0;
    std::strtoll(text.c_str(), nullptr, 10);
    return errno != ERANGE;
  };
  if (in_range(answer)) {
    // Kinds 2 and 3 show no thousands, nor read them.
    check<std::int16_t>(answer, "hd", "%hd", answer);
    check<std::uint16_t>(answer, "hu", "%hu", answer);
  }
  const std::string integer = as_sscanf_reads(answer, false);
  if (in_range(integer)) {
    check<std::int16_t>(answer, "d", "%hd", integer);
    check<std::uint16_t>(answer, "u", "%hu", integer);
    check<std::int32_t>(answer, "ld", "%d", integer);
    check<std::uint32_t>(answer, "lu", "%u", integer);
  }
  return 0;
}
