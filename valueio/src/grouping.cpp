#include "grouping.h"

#include <valueio/detail/format.h>

#include <algorithm>
#include <array>
#include <cstddef>

#include "io.h"

namespace valueio::detail {

void write_grouped(std::string_view number, Writer& out) {
  // The first "," goes before position `first`, and one every three places before it.
  std::size_t first = number.size();
  std::size_t last_digit = number.size();
  for (std::size_t i = number.size(); i-- > 0;) {
    if (number[i] == '.') {
      first = i;
      break;
    }
    if (last_digit == number.size() && is_digit(number[i])) last_digit = i;
  }
  if (first == number.size()) {
    if (last_digit == number.size()) return out.put(number);  // no digit, no separator
    first = last_digit + 1;
  }
  // The places p = first - 3k with 1 <= p: a "," before each, where a digit stands before it.
  const std::size_t most = number.size() + first / 3;
  char* to = out.reserve(most);
  if (!to) {  // longer than the buffer: a piece at a time
    std::size_t from = 0;
    for (std::size_t p = first % 3 == 0 ? 3 : first % 3; p + 3 <= first; p += 3) {
      out.put(number.substr(from, p - from));
      if (is_digit(number[p - 1])) out.put(',');
      from = p;
    }
    return out.put(number.substr(from));
  }
  char* at = to;
  std::size_t from = 0;
  for (std::size_t p = first % 3 == 0 ? 3 : first % 3; p + 3 <= first; p += 3) {
    at = std::copy(number.data() + from, number.data() + p, at);
    if (is_digit(number[p - 1])) *at++ = ',';
    from = p;
  }
  at = std::copy(number.data() + from, number.data() + number.size(), at);
  out.commit(static_cast<std::size_t>(at - to));
}

void write_grouped(bool negative, std::uint64_t magnitude, Writer& out) {
  // The digits three at a time, from the right, as "000" to "999".
  static constexpr auto kGroups = [] {
    std::array<char, 3000> groups{};
    for (std::size_t n = 0; n < 1000; ++n) {
      groups[3 * n] = static_cast<char>('0' + n / 100);
      groups[3 * n + 1] = static_cast<char>('0' + n / 10 % 10);
      groups[3 * n + 2] = static_cast<char>('0' + n % 10);
    }
    return groups;
  }();
  char text[28];  // "-18,446,744,073,709,551,615"
  char* at = text + sizeof text;
  for (; magnitude >= 1000; magnitude /= 1000) {
    at -= 3;
    std::copy_n(&kGroups[3 * (magnitude % 1000)], 3, at);
    *--at = ',';
  }
  const int lead = magnitude >= 100 ? 3 : magnitude >= 10 ? 2 : 1;
  at -= lead;
  std::copy_n(&kGroups[3 * magnitude + static_cast<std::size_t>(3 - lead)], lead, at);
  if (negative) *--at = '-';
  out.put(std::string_view(at, static_cast<std::size_t>(text + sizeof text - at)));
}

}  // namespace valueio::detail
