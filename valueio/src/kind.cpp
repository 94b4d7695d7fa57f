/*
 * Derives a kind number from the letters found anywhere in a format text, where "c" wins over "s"
 * and both over numbers.
 */
#include "kind.h"

#include "io.h"

namespace valueio {
namespace detail {

std::int8_t classify(std::string_view format, Output& out) {
  auto has = [format](std::string_view letters) {
    return format.find_first_of(letters) != std::string_view::npos;
  };
  if (has("c")) return kChar;
  if (has("s")) return kString;
  int kind = -1;
  if (has("di")) kind = kInt;
  if (has("u")) kind = kUInt;
  if (has("eEfFgG")) kind = kSingle;
  // Size letters shift the base kind: "hd" gives 4 - 2 = 2, "lu" 5 + 2 = 7, "lf" 8 + 1 = 9.
  if (has("h")) kind -= 2;
  if (has("lL")) kind += kind == kSingle ? 1 : 2;
  if (kind < 0) out.write("cf ERROR\n");
  return static_cast<std::int8_t>(kind);
}

}  // namespace detail

std::int8_t cf(std::string_view format, std::FILE* out) {
  detail::FileOutput output(out);
  return detail::classify(format, output);
}

}  // namespace valueio
