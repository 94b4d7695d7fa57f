// vin's reading of an answer line against sscanf with the kind's conversion, in the "C"
// locale, for every type; beyond 64 bits an integer keeps its low bits where sscanf saturates.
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

template <typename T>
void check(const std::string& answer, const char* format, const char* conversion) {
  const T fallback{5};
  T want = fallback;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  if (std::sscanf(answer.c_str(), conversion, &want) != 1) want = fallback;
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
  check<double>(answer, "lf", "%lf");
  check<float>(answer, "f", "%f");
  check<char>(answer, "c", "%c");
  errno = 0;
  std::strtoll(answer.c_str(), nullptr, 10);
  if (errno == ERANGE) return 0;
  check<std::int16_t>(answer, "d", "%hd");
  check<std::uint16_t>(answer, "u", "%hu");
  check<std::int32_t>(answer, "ld", "%d");
  check<std::uint32_t>(answer, "lu", "%u");
  return 0;
}
