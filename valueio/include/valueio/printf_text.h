// valueio/printf_text.h: a double as the C library's printf writes it with "%.*f" and "%g" in the
// "C" locale, with no "," between thousands, into the caller's buffer: for a program that sets
// plain digits in a line of its own. The bytes are glibc's on every platform: exactly rounded
// from the binary value, ties to even, and "inf", "-inf", "nan", "-nan" (a NaN with its sign bit
// set) where another C library writes "1.#INF" or "-nan(ind)".
//
//   value          printf_fixed(value, 4, ...)   printf_general(value, ...)
//   0.0            "0.0000"                      "0"
//   -0.0           "-0.0000"                     "-0"
//   0.08660254     "0.0866"                      "0.0866025"
//   9.99995        "10.0000" (9.99995000...1165) "9.99995"
//   0.00005        "0.0001"  (0.00005000...2396) "5e-05"
//   1e-5           "0.0000"                      "1e-05"
//   123456         "123456.0000"                 "123456"
//   1234567        "1234567.0000"                "1.23457e+06"
//   4.9e-324       "0.0000"                      "4.94066e-324"
//   DBL_MAX        "179769313486...858368.0000"  "1.79769e+308"  (309 integer digits)
//   -HUGE_VAL      "-inf"                        "-inf"
//   -NAN           "-nan"                        "-nan"
//
// Each writes from `out` on and returns the end of the text; nothing is written past
// out + printf_fixed_size(decimals), or out + printf_general_size, which are constants a
// caller's array can be sized by. Neither allocates, reads the locale or throws.
#ifndef VALUEIO_PRINTF_TEXT_H_
#define VALUEIO_PRINTF_TEXT_H_

#include <valueio/valueio.h>

#include <cstddef>

namespace valueio {
inline namespace v3 {

// The most a fixed text of `decimals` places takes: a sign, the largest double's 309 integer
// digits, the point and the decimals.
constexpr std::size_t printf_fixed_size(int decimals) {
  return 1 + 309 + 1 + static_cast<std::size_t>(decimals);
}

// `value` to `decimals` places (0 to 9999) after the point, as printf("%.*f", decimals, value)
// writes it; no point with 0 decimals.
VALUEIO_API char* printf_fixed(double value, int decimals, char* out);

// The most a "%g" text takes: "-1.23457e-308".
inline constexpr std::size_t printf_general_size = 13;

// `value` as printf("%g", value) writes it: six significant digits, in exponent form (at least
// two exponent digits) where the exponent is below -4 or above 5, with trailing zeros and a
// bare point dropped.
VALUEIO_API char* printf_general(double value, char* out);

}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_PRINTF_TEXT_H_
