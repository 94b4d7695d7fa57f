#include "grouping.h"

#include <cstddef>

#include "io.h"

namespace valueio::detail {
namespace {

bool is_decimal_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

void write_grouped(std::string_view number, Writer& out) {
  // The first "," goes before position `first`, and one every three places before it.
  std::size_t first;
  if (const std::size_t point = number.rfind('.'); point != std::string_view::npos) {
    first = point;
  } else if (const std::size_t last = number.find_last_of("0123456789");
             last != std::string_view::npos) {
    first = last + 1;
  } else {
    return out.put(number);
  }
  const std::size_t phase = first % 3;  // the positions p = first - 3k, taken from the left
  for (std::size_t i = 0; i < number.size(); ++i) {
    if (i >= 1 && i + 3 <= first && i % 3 == phase && is_decimal_digit(number[i - 1])) {
      out.put(',');
    }
    out.put(number[i]);
  }
}

}  // namespace valueio::detail
