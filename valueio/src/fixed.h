// Fixed notation with few decimals, the commonest conversion, worked in integers.
#ifndef VALUEIO_SRC_FIXED_H_
#define VALUEIO_SRC_FIXED_H_

#include <cstdint>

namespace valueio::detail {

// n / 10^places written out: "-" when `negative`, the digits of n, and a "." before the last
// `places` of them (with zeros before, as "0.005"). Returns the end.
char* write_scaled(char* out, bool negative, std::uint64_t n, int places);

// What std::to_chars(out, limit, value, std::chars_format::fixed, precision) writes, exactly
// rounded (half to even), with a short path in 128-bit integers for the ordinary values.
char* write_fixed(char* out, char* limit, double value, int precision);

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_FIXED_H_
