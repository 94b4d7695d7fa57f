// A real's binary form, read from its bits: the same on every platform, with no libm call.
#ifndef VALUEIO_SRC_BASE_BINARY_H_
#define VALUEIO_SRC_BASE_BINARY_H_

#include <valueio/valueio.h>

#include <bit>
#include <cstdint>
#include <cstring>

// The 128-bit integer, where the compiler has one: the digit engine's fast paths reckon in it,
// each with the exact big-integer arithmetic behind it. Where there is none (GCC on 32-bit
// targets, MSVC), or VALUEIO_NO_INT128 asks to build as if there were none, those fast paths
// are left out and the exact ones answer: the same digits, more slowly.
#if defined(__SIZEOF_INT128__) && !defined(VALUEIO_NO_INT128)
#define VALUEIO_HAS_WIDE 1
#else
#define VALUEIO_HAS_WIDE 0
#endif

namespace valueio {
inline namespace v3 {
namespace detail {

#if VALUEIO_HAS_WIDE
__extension__ typedef unsigned __int128 Wide;
#endif

// |value| = significand * 2^exponent exactly; a normal value's significand has all the bits
// its type holds (53 for a double, 24 for a float), a subnormal's fewer, zero's none.
struct Binary {
  std::uint64_t significand;
  int exponent;
  bool negative;
};

inline Binary binary_of(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const auto biased = static_cast<int>(bits >> 52 & 0x7ff);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const bool negative = (bits >> 63) != 0;
  if (biased == 0) return {fraction, -1074, negative};
  return {fraction | std::uint64_t{1} << 52, biased - 1075, negative};
}

inline Binary binary_of(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const auto biased = static_cast<int>(bits >> 23 & 0xff);
  const std::uint32_t fraction = bits & ((std::uint32_t{1} << 23) - 1);
  const bool negative = (bits >> 31) != 0;
  if (biased == 0) return {fraction, -149, negative};
  return {fraction | std::uint32_t{1} << 23, biased - 150, negative};
}

// The object of type To with the bits of `from`: std::bit_cast, which not every C++ library the
// library builds with has (libc++ 13 has none), copied through memory, which compilers make a
// plain move of the bits.
template <class To, class From>
To same_bits(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

#if VALUEIO_HAS_WIDE
// Bits in n: 0 for 0.
inline int bit_length(Wide n) {
  const auto high = static_cast<std::uint64_t>(n >> 64);
  if (high != 0) return 128 - std::countl_zero(high);
  const auto low = static_cast<std::uint64_t>(n);
  return low == 0 ? 0 : 64 - std::countl_zero(low);
}
#endif

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_BASE_BINARY_H_
