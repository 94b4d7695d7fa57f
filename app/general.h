// A double as printf's "%g" writes it in the "C" locale, made the same way on every platform.
#ifndef COUNTERSINK_GENERAL_H_
#define COUNTERSINK_GENERAL_H_

#include <cstddef>
#include <string_view>

namespace countersink {

// The longest such text: "-1.23457e-308".
inline constexpr std::size_t kGeneralSize = 13;

// Six significant digits, rounded from the exact value to the nearest, ties to even; in
// exponent form ("1e+06", "9.99989e-321") outside 1e-4 to 1e6, with trailing zeros and a bare
// point dropped; "inf", "-inf", "nan" and "-nan" (a NaN with its sign bit set) otherwise. The
// text is in `text`, or is a literal.
std::string_view general_text(double value, char (&text)[kGeneralSize]);

}  // namespace countersink

#endif  // COUNTERSINK_GENERAL_H_
