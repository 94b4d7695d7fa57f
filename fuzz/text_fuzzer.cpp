// The shown text as a value, for every type and any format text: format_to_n never writes past
// n, tells the size formatted_size tells and writes a prefix of what format gives, which is what
// vpr writes to a stream; and a value shown in a form that reads back gives the value shown.
#include <valueio/valueio.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "check.h"
#include "fuzz_input.h"
#include "shown_number.h"

namespace {

using fuzz::require;

template <typename T>
void check_text(const T& value, const std::string& format, std::size_t n) {
  const std::string whole = valueio::format(value, valueio::runtime(format));
  require(valueio::formatted_size(value, valueio::runtime(format)) == whole.size(),
          "formatted_size is the size of format's text");
  std::ostringstream stream;
  valueio::vpr("", value, valueio::runtime(format), stream);
  require(stream.str() == whole, "format gives the bytes vpr writes to a stream");

  // A buffer of exactly n characters: the address sanitizer sees a character written past it.
  const auto buffer = std::make_unique<char[]>(n == 0 ? 1 : n);
  const auto [end, size] = valueio::format_to_n(buffer.get(), static_cast<std::ptrdiff_t>(n), value,
                                                valueio::runtime(format));
  const std::size_t kept = std::min(n, whole.size());
  require(static_cast<std::size_t>(size) == whole.size(), "format_to_n tells the whole size");
  require(end == buffer.get() + kept, "format_to_n stops after at most n characters");
  require(std::memcmp(buffer.get(), whole.data(), kept) == 0, "format_to_n writes a prefix");
  std::string through;
  valueio::format_to_n(std::back_inserter(through), static_cast<std::ptrdiff_t>(n), value,
                       valueio::runtime(format));
  require(through == whole.substr(0, kept), "format_to_n through an iterator writes the same");

  if constexpr (!std::is_same_v<T, std::string> && !std::is_same_v<T, char>) {
    if (!shown_number::reads_back<T>(value, format)) return;
    T read{};
    const auto result = valueio::scan(whole, read, valueio::runtime(format));
    const std::string number = shown_number::plain(whole);
    require(result.ec == std::errc{}, "a shown value reads back");
    const T want = shown_number::value_of<T>(number);
    if (std::memcmp(&read, &want, sizeof read) != 0) {
      std::fprintf(stderr, "[%s] read as [%s]\n", whole.c_str(), number.c_str());
    }
    require(std::memcmp(&read, &want, sizeof read) == 0, "scan gives the value shown");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::size_t type = input.byte() % valueio::detail::ValueTypes::size;
  const std::size_t n = input.raw<std::uint16_t>() % 1200;
  const std::string format = input.pick(fuzz::kFormats);
  valueio::detail::with_value_type(type, [&]<typename T>() {
    if constexpr (std::is_same_v<T, std::string>) {
      check_text(input.rest(), format, n);
    } else {
      check_text(input.raw<T>(), format, n);
    }
  });
  return 0;
}
