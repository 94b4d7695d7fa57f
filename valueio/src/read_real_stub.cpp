// TEMPORARY
#include <cstdlib>
#include <string>

#include "read_real.h"
namespace valueio::detail {
namespace {
// Puts the point after the first digit, so "125" with exponent 2 becomes "1.25e2"; `d` must hold
// at least one digit.
std::string text(std::string_view d, bool more, std::int64_t e, char x) {
  std::string t;
  t += d[0];
  t += '.';
  t.append(d.substr(1));
  // Stands for the dropped nonzero digits: a value just above a midpoint then rounds up, not as a
  // tie.
  if (more) t += '1';
  t += x;
  t += std::to_string(e);
  return t;
}
}  // namespace
double decimal_to_double(std::string_view d, bool more, std::int64_t e) {
  return std::strtod(text(d, more, e, 'e').c_str(), nullptr);
}
float decimal_to_float(std::string_view d, bool more, std::int64_t e) {
  return std::strtof(text(d, more, e, 'e').c_str(), nullptr);
}
double hex_to_double(std::string_view d, bool more, std::int64_t e) {
  // The exponent after 'p' is a power of two: "18" with 1 gives "0x1.8p1", which is 3.
  return std::strtod(("0x" + text(d, more, e, 'p')).c_str(), nullptr);
}
float hex_to_float(std::string_view d, bool more, std::int64_t e) {
  return std::strtof(("0x" + text(d, more, e, 'p')).c_str(), nullptr);
}
}  // namespace valueio::detail
