#include "grouping.h"

#include <cstddef>

namespace valueio::detail {
namespace {

bool is_decimal_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

void group_thousands(std::string& number) {
  std::ptrdiff_t p;
  if (const std::size_t point = number.rfind('.'); point != std::string::npos) {
    p = static_cast<std::ptrdiff_t>(point) - 3;
  } else if (const std::size_t last = number.find_last_of("0123456789");
             last != std::string::npos) {
    p = static_cast<std::ptrdiff_t>(last) - 2;
  } else {
    return;
  }
  for (; p >= 1; p -= 3) {
    const auto at = static_cast<std::size_t>(p);
    if (is_decimal_digit(number[at - 1])) number.insert(at, 1, ',');
  }
}

}  // namespace valueio::detail
