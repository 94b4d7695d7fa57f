// A fraction's integers, as the reader gathered them ("5/8", "1 1/4"), to the nearest double or
// float of their quotient.
#ifndef VALUEIO_SRC_READ_FRACTION_TO_REAL_H_
#define VALUEIO_SRC_READ_FRACTION_TO_REAL_H_

#include <valueio/valueio.h>

#include <cstdint>

namespace valueio {
inline namespace v3 {
namespace detail {

// The magnitude whole + numerator / denominator, each of them below 10^19, the denominator not
// zero and, but for a whole of zero, above the numerator: rounded once from the exact quotient,
// ties to even.
double fraction_to_double(std::uint64_t whole, std::uint64_t numerator, std::uint64_t denominator);
float fraction_to_float(std::uint64_t whole, std::uint64_t numerator, std::uint64_t denominator);

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_READ_FRACTION_TO_REAL_H_
