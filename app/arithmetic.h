// The depths' arithmetic as a double's, on every platform: each step rounded to a double once,
// and held as one. Where the arithmetic is wider than a double (x87, 32-bit x86 without SSE2's
// arithmetic: FLT_EVAL_METHOD 2), a result is otherwise held in 80 bits, with their far wider
// range, so that a depth beyond the doubles' is not yet an infinity when tested, and its last bit
// can come out otherwise than elsewhere.
#ifndef COUNTERSINK_ARITHMETIC_H_
#define COUNTERSINK_ARITHMETIC_H_

#include <cfloat>
#include <cstdint>

namespace countersink {

// op(a, b), rounded once to a double. On x87 the unit rounds a product or a quotient to the
// 64-bit significand of its registers, and the store to a double rounds it again, to 53 bits,
// which misses a tie between doubles now and then: there the unit is set to round to 53 bits
// itself, so once, and the result stored before the unit is set back. Elsewhere it is the plain
// computation.
template <typename Op>
inline double rounded_once(double a, double b, Op op) {
#if defined(__GNUC__) && defined(__i386__) && !defined(__SSE2_MATH__)
  std::uint16_t saved;
  __asm__ volatile("fnstcw %0" : "=m"(saved));
  // The precision field, bits 8 and 9: 53 bits.
  const auto set = static_cast<std::uint16_t>((saved & ~0x300u) | 0x200u);
  // The operands pass through memory here, so that op cannot be computed before the unit is set.
  __asm__ volatile("fldcw %2" : "+m"(a), "+m"(b) : "m"(set));
  double result = op(a, b);
  __asm__ volatile("fldcw %1" : "+m"(result) : "m"(saved));
  return result;
#else
  return op(a, b);
#endif
}

// x as a double holds it. Where arithmetic runs wider (FLT_EVAL_METHOD not 0), a result stays
// that wide until stored, in GCC 12's C++ through casts and assignments too, and a comparison of
// it can answer what the double itself would not.
inline double stored(double x) {
#if FLT_EVAL_METHOD != 0
  volatile double held = x;
  return held;
#else
  return x;
#endif
}

}  // namespace countersink

#endif  // COUNTERSINK_ARITHMETIC_H_
