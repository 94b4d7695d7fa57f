// Group: thousands separated with "," in a shown decimal number, while it is copied out.
#ifndef VALUEIO_SRC_GROUPING_H_
#define VALUEIO_SRC_GROUPING_H_

#include <cstdint>
#include <string_view>

namespace valueio::detail {

class Writer;

// Writes the number with "," between groups of three digits, counting left from its last "."
// or, without one, from its last digit: "1234567" -> "1,234,567", "    12345" -> "    12,345".
// A "," goes only after a digit.
void write_grouped(std::string_view number, Writer& out);

// The same for a plain decimal integer, written straight from its value: "-1234567" ->
// "-1,234,567".
void write_grouped(bool negative, std::uint64_t magnitude, Writer& out);

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_GROUPING_H_
