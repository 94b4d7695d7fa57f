// Which variable type holds a value of which kind.
#ifndef VALUEIO_SRC_KIND_H_
#define VALUEIO_SRC_KIND_H_

#include <valueio/valueio.h>

namespace valueio::detail {

class Output;

// cf, writing its error line to `out`.
std::int8_t classify(std::string_view format, Output& out);

inline constexpr int kChar = 0, kString = 1, kShort = 2, kUShort = 3, kInt = 4, kUInt = 5,
                     kLong = 6, kULong = 7, kSingle = 8, kDouble = 9;

template <Value T>
constexpr bool fits(int kind) {
  if constexpr (std::same_as<T, char>) return kind == kChar;
  if constexpr (std::same_as<T, std::string>) return kind == kString;
  if constexpr (std::same_as<T, std::int16_t>) return kind == kShort || kind == kInt;
  if constexpr (std::same_as<T, std::uint16_t>) return kind == kUShort || kind == kUInt;
  if constexpr (std::same_as<T, std::int32_t>) return kind == kLong;
  if constexpr (std::same_as<T, std::uint32_t>) return kind == kULong;
  if constexpr (std::same_as<T, float>) return kind == kSingle;
  if constexpr (std::same_as<T, double>) return kind == kDouble;
}

// Only the wider integer kinds and the reals separate thousands.
constexpr bool groups_thousands(int kind) {
  return kind >= kInt && kind <= kDouble;
}

// The first of "eEfFgG" in a format text, or npos.
inline std::size_t real_letter_position(std::string_view format) {
  return format.find_first_of("eEfFgG");
}

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_KIND_H_
