// Rewrite: engineering notation for a real result that carries an exponent.
#ifndef VALUEIO_SRC_ENGINEERING_H_
#define VALUEIO_SRC_ENGINEERING_H_

#include <cstddef>
#include <string_view>

namespace valueio::detail {

struct Engineering {
  char text[32];  // "-999.999999999 E-324" at the longest
  std::size_t size;
  std::string_view view() const { return {text, size}; }
};

// A finite value as a mantissa in [1, 1000) with its own fewest decimals, " E", and an
// exponent that is a multiple of 3: 12345.678 -> "12.345678 E3", 0 -> "0 E0". A float's
// mantissa is worked in single precision. The same bytes on every platform: no pow or log10.
void engineering(double value, Engineering& out);
void engineering(float value, Engineering& out);

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_ENGINEERING_H_
