#include <valueio/valueio.h>

namespace valueio {

std::int8_t cf(std::string_view format, std::ostream& out) {
  auto has = [format](std::string_view letters) {
    return format.find_first_of(letters) != std::string_view::npos;
  };
  if (has("c")) return 0;
  if (has("s")) return 1;
  int kind = -1;
  if (has("di")) kind = 4;
  if (has("u")) kind = 5;
  if (has("eEfFgG")) kind = 8;
  if (has("h")) kind -= 2;
  if (has("lL")) kind += kind == 8 ? 1 : 2;
  if (kind < 0) out << "cf ERROR\n";
  return static_cast<std::int8_t>(kind);
}

}  // namespace valueio
