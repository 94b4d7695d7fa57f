// Powers of ten and decimal exponents without the platform's pow and log10, whose last bits
// differ between C libraries.
#ifndef VALUEIO_SRC_POWERS_OF_TEN_H_
#define VALUEIO_SRC_POWERS_OF_TEN_H_

namespace valueio::detail {

// The double nearest to 10^k (0 below, infinity above the range of doubles).
double power_of_ten(int k);

// a * 10^k rounded once, or twice where 10^k itself is beyond the range of doubles (for the
// subnormals): the same on every platform.
double times_power_of_ten(double a, int k);

// floor(log10(a)) of a finite a > 0, exactly.
int decimal_exponent(double a);

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_POWERS_OF_TEN_H_
