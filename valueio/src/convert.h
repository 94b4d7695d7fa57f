// Convert: what a printf conversion makes of a value, written by the library itself in the
// "C" conventions whatever the locale, before the engineering rewrite and the grouping of
// thousands. Each writes into `out`, which holds the capacity its *_capacity says, and returns
// the length written.
#ifndef VALUEIO_SRC_CONVERT_H_
#define VALUEIO_SRC_CONVERT_H_

#include <valueio/valueio.h>

#include <cstddef>
#include <cstdint>

namespace valueio::detail {

// The integer that a conversion shows of the low `bits_width` bits of `bits`, narrowed by "hh"
// to 8 and by "h" to 16: a signed letter reads them as signed, the others as unsigned.
struct IntegerValue {
  bool negative;
  std::uint64_t magnitude;
};
IntegerValue integer_value(std::uint64_t bits, int bits_width, const ParsedFormat& parsed);

// The integer conversion of that value.
std::size_t integer_capacity(const ParsedFormat& parsed);
std::size_t integer_text(char* out, std::uint64_t bits, int bits_width, const ParsedFormat& parsed);

// A real conversion ("%" texts) of a value that is a double at most, "L" or not.
std::size_t real_capacity(const ParsedFormat& parsed);
std::size_t real_text(char* out, double value, const ParsedFormat& parsed);

// A string or character conversion's padding: what stands left and right of the text.
struct Padding {
  std::size_t left = 0;
  std::size_t right = 0;
};
Padding padding(std::size_t size, const ParsedFormat& parsed);

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_CONVERT_H_
