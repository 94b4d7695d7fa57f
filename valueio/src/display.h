#ifndef VALUEIO_SRC_DISPLAY_H_
#define VALUEIO_SRC_DISPLAY_H_

#include <valueio/valueio.h>

#include <optional>
#include <string>
#include <string_view>

namespace valueio::detail {

// The text vpr writes after the label for a value of a kind that fits T, the line end that a
// format text with a line feed asks for included; none when the format text cannot show it.
template <Value T>
std::optional<std::string> shown_text(const T& value, std::string_view format, int kind);

class Output;

// vpr on any output.
template <Value T>
void show(std::string_view label, const T& value, std::string_view format, Output& out);

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_DISPLAY_H_
