// What src/ says to compilers beyond the public header's VALUEIO_NOINLINE and
// VALUEIO_ALWAYS_INLINE, in each compiler's own spelling, so that no other file of src/ spells
// it (io.h names the platforms' stream calls): a path seldom taken, a warning silenced, and x87
// arithmetic rounded once. A compiler that knows no cold mark lays the code out itself.
#ifndef VALUEIO_SRC_COMPILER_H_
#define VALUEIO_SRC_COMPILER_H_

#include <valueio/valueio.h>  // VALUEIO_NOINLINE and VALUEIO_ALWAYS_INLINE, which the header takes too

#include <cfloat>
#include <cstdint>

// A path seldom taken, laid out away from the hot one; MSVC has no such mark.
#if defined(__GNUC__)
#define VALUEIO_COLD [[gnu::cold]]
#else
#define VALUEIO_COLD
#endif

// offsetof on a class that derives from another, which only GNU-compatible compilers warn of
// (MSVC takes it silently).
#if defined(__GNUC__)
#define VALUEIO_OFFSETOF_DERIVED_BEGIN \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")
#define VALUEIO_OFFSETOF_DERIVED_END _Pragma("GCC diagnostic pop")
#else
#define VALUEIO_OFFSETOF_DERIVED_BEGIN
#define VALUEIO_OFFSETOF_DERIVED_END
#endif

// x87 arithmetic (32-bit x86 without SSE2's, FLT_EVAL_METHOD 2): the unit rounds a product or a
// quotient to the 64-bit significand of its registers, and the store to a double rounds it
// again, to 53 bits, which misses a tie between doubles now and then. rounded_once(a, b, op) is
// op(a, b) with the unit set to round to 53 bits itself, so once, the result stored before the
// unit is set back. Set to 53 bits, a float's result is right too, as 53 bits are more than twice
// its 24. Elsewhere it is the plain computation.
namespace valueio {
inline namespace v3 {
namespace detail {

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

// x as its type holds it. Where arithmetic runs wider than the type (FLT_EVAL_METHOD not 0, as
// x87's 80 bits), a result stays that wide until stored, in GCC 12's C++ through casts and
// assignments too, and a comparison of it can answer what the type's own value would not.
template <typename Real>
VALUEIO_ALWAYS_INLINE Real stored(Real x) {
#if FLT_EVAL_METHOD != 0
  volatile Real held = x;
  return held;
#else
  return x;
#endif
}

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_COMPILER_H_
