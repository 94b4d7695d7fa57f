// vpr's own conversions against snprintf in the "C" locale, for every type and any flags,
// width, precision, length and letter the type takes: the same text but for the documented
// rewrites (commas between thousands, engineering notation).
#include <valueio/valueio.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "check.h"
#include "fuzz_input.h"

namespace {

using fuzz::require;

std::string directive(fuzz::Input& input, std::string_view lengths, std::string_view letters) {
  std::string text = "%";
  const std::uint8_t flags = input.byte();
  for (std::size_t f = 0; f < 5; ++f) {
    if (flags & 1U << f) text += "-+ #0"[f];
  }
  if (const std::uint8_t width = input.byte(); width < 64) text += std::to_string(width);
  if (const std::uint8_t precision = input.byte(); precision < 64) {
    text += "." + std::to_string(precision);
  }
  const std::size_t length = input.byte() % (lengths.size() / 2);  // two characters each
  for (char c : lengths.substr(2 * length, 2)) {
    if (c != ' ') text += c;
  }
  return text + letters[input.byte() % letters.size()];
}

template <typename T>
std::string shown(const T& value, const std::string& format) {
  std::ostringstream out;
  valueio::vpr("", value, format, out);
  return out.str();
}

template <typename Arg>
std::string c_formatted(const std::string& format, Arg arg) {
  char text[1024];  // the widest: 309 digits, a point and 63 decimals
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::snprintf(text, sizeof text, format.c_str(), arg);
#pragma GCC diagnostic pop
  return text;
}

void expect_same(std::string ours, const std::string& theirs, const std::string& format) {
  if (ours.find(" E") != std::string::npos) return;  // rewritten in engineering notation
  std::erase(ours, ',');
  if (ours != theirs) {
    std::fprintf(stderr, "%s: vpr [%s], snprintf [%s]\n", format.c_str(), ours.c_str(),
                 theirs.c_str());
  }
  require(ours == theirs, "vpr converts as snprintf does");
}

// An integer shown at its own width, as snprintf shows the same bits at the conversion's.
template <typename Int>
void check_integer(fuzz::Input& input, std::string_view lengths, const char* kind_text) {
  const auto value = input.raw<Int>();
  const std::string format = directive(input, lengths, "diouxX") + kind_text;
  const char letter = format[format.find_first_of("diouxX")];
  const bool is_signed = letter == 'd' || letter == 'i';
  using Signed = std::make_signed_t<Int>;
  using Unsigned = std::make_unsigned_t<Int>;
  const long long as_signed = static_cast<Signed>(value);
  const unsigned long long as_unsigned = static_cast<Unsigned>(value);
  std::string theirs;
  if (format.find("ll") != std::string::npos) {
    theirs = is_signed ? c_formatted(format, as_signed) : c_formatted(format, as_unsigned);
  } else if (format.find('l') < format.find_first_of("diouxX")) {
    theirs = is_signed ? c_formatted(format, static_cast<long>(as_signed))
                       : c_formatted(format, static_cast<unsigned long>(as_unsigned));
  } else {
    theirs = is_signed ? c_formatted(format, static_cast<int>(as_signed))
                       : c_formatted(format, static_cast<unsigned>(as_unsigned));
  }
  expect_same(shown(value, format), theirs, format);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  switch (input.byte() % 6) {
    case 0:  // no "l" in a 16-bit integer's text, which would make it 32 bits
      return check_integer<std::int16_t>(input, "  h hh", " d"), 0;
    case 1:
      return check_integer<std::uint16_t>(input, "  h hh", " u"), 0;
    case 2:
      return check_integer<std::int32_t>(input, "  l ll", " ld"), 0;
    case 3:
      return check_integer<std::uint32_t>(input, "  l ll", " lu"), 0;
    case 4: {
      const auto value = input.raw<float>();
      const std::string format = directive(input, "  ", "fFgGaA");
      return expect_same(shown(value, format), c_formatted(format, static_cast<double>(value)),
                         format),
             0;
    }
    default: {
      const auto value = input.raw<double>();
      const std::string format = directive(input, "l L", "fFgGaA");
      // "L" shows the value as the double it is, as "l" does.
      std::string c_format = format;
      if (const std::size_t at = c_format.find('L'); at != std::string::npos) c_format[at] = 'l';
      return expect_same(shown(value, format), c_formatted(c_format, value), format), 0;
    }
  }
}
