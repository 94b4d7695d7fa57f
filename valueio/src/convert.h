// Convert: what the format text's conversion makes of a value, before the engineering rewrite
// and the grouping of thousands.
#ifndef VALUEIO_SRC_CONVERT_H_
#define VALUEIO_SRC_CONVERT_H_

#include <valueio/valueio.h>

#include <concepts>
#include <cstdint>
#include <string>

namespace valueio::detail {

// An integer conversion of the `width` low bits of `bits`, narrowed by "hh" to 8 and by "h"
// to 16: a signed letter reads them as signed, the others as unsigned.
std::string integer_text(std::uint64_t bits, int width, const Spec& spec);

// A "%" real conversion of a value that is a double at most.
std::string real_text(double value, const Spec& spec);

// A bare real text: the value with the fewest reproducing decimals and the text's letter.
std::string bare_real_text(double value, const Spec& spec);
std::string bare_real_text(float value, const Spec& spec);

std::string character_text(char value, const Spec& spec);
std::string string_text(const std::string& value, const Spec& spec);

// The value as the conversion writes it; the spec has been checked to fit T.
template <typename T>
std::string converted(const T& value, const Spec& spec) {
  if constexpr (std::same_as<T, std::string>) {
    return string_text(value, spec);
  } else if constexpr (std::same_as<T, char>) {
    return character_text(value, spec);
  } else if constexpr (std::floating_point<T>) {
    return spec.bare ? bare_real_text(value, spec) : real_text(static_cast<double>(value), spec);
  } else {
    return integer_text(static_cast<std::uint64_t>(value), 8 * sizeof(T), spec);
  }
}

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_CONVERT_H_
