// cf with its error line: the kind itself is worked out in the header, at compile time too.
#include <valueio/valueio.h>

#include "io.h"

namespace valueio {

std::int8_t cf(std::string_view format, std::FILE* out) {
  const std::int8_t kind = cf(format);
  if (kind < 0) detail::write_text(out, [](detail::Writer& writer) { writer.put("cf ERROR\n"); });
  return kind;
}

}  // namespace valueio
