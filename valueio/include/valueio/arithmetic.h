// valueio/arithmetic.h: a double's (or a float's) arithmetic, the same bits on every platform,
// for a program that computes what it then shows. Where the arithmetic runs wider than the type
// (x87: 32-bit x86 without SSE2's arithmetic, FLT_EVAL_METHOD 2), a result is otherwise held in
// 80 bits, with their far wider range, so that a value beyond the type's is not yet an infinity
// when tested, and its last bit can come out otherwise than elsewhere. The library's own
// arithmetic is written with these too.
//
//   double depth = valueio::rounded_once(a, b, [](double x, double y) { return x / y; });
//   if (std::isinf(valueio::stored(depth))) ...
//
// Elsewhere both are the plain computation, and cost nothing.
#ifndef VALUEIO_ARITHMETIC_H_
#define VALUEIO_ARITHMETIC_H_

#include <valueio/detail/config.h>

#include <cfloat>
#include <cstdint>

namespace valueio {
inline namespace v3 {

// op(a, b), rounded once to Real. On x87 the unit rounds a product or a quotient to the 64-bit
// significand of its registers, and the store rounds it again, to 53 bits, which misses a tie
// between doubles now and then: there the unit is set to round to 53 bits itself, so once, and
// the result stored before the unit is set back. Set to 53 bits, a float's result is right too,
// as 53 bits are more than twice its 24.
template <typename Real, typename Op>
VALUEIO_ALWAYS_INLINE Real rounded_once(Real a, Real b, Op op) {
#if defined(__GNUC__) && defined(__i386__) && !defined(__SSE2_MATH__)
  std::uint16_t saved;
  __asm__ volatile("fnstcw %0" : "=m"(saved));
  // The precision field, bits 8 and 9: 53 bits.
  const auto set = static_cast<std::uint16_t>((saved & ~0x300u) | 0x200u);
  // The operands pass through memory here, so that op cannot be computed before the unit is set.
  __asm__ volatile("fldcw %2" : "+m"(a), "+m"(b) : "m"(set));
  Real result = op(a, b);
  __asm__ volatile("fldcw %1" : "+m"(result) : "m"(saved));
  return result;
#else
  return op(a, b);
#endif
}

// x as its type holds it. Where arithmetic runs wider than the type, a result stays that wide
// until stored, in GCC 12's C++ through casts and assignments too, and a comparison of it can
// answer what the type's own value would not.
template <typename Real>
VALUEIO_ALWAYS_INLINE Real stored(Real x) {
#if FLT_EVAL_METHOD != 0
  volatile Real held = x;
  return held;
#else
  return x;
#endif
}

}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_ARITHMETIC_H_
