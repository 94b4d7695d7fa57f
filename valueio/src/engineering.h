// Rewrite: engineering notation for a real result that carries an exponent.
#ifndef VALUEIO_SRC_ENGINEERING_H_
#define VALUEIO_SRC_ENGINEERING_H_

#include <string>

namespace valueio::detail {

// A finite value as a mantissa in [1, 1000) with its own fewest decimals, " E", and an
// exponent that is a multiple of 3: 12345.678 -> "12.345678 E3", 0 -> "0 E0". A float's
// mantissa is worked in single precision.
std::string engineering(double value);
std::string engineering(float value);

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_ENGINEERING_H_
