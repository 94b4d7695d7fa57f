// cf with its error line: the kind itself is worked out in the header, at compile time too.
#include <valueio/valueio.h>

#include <cstdio>

#include "value.h"

namespace valueio {
inline namespace v3 {

std::int8_t cf(std::string_view format, std::FILE* out) {
  const std::int8_t kind = cf(format);
  if (kind < 0) std::fwrite(detail::kNoKindLine.data(), 1, detail::kNoKindLine.size(), out);
  return kind;
}

}  // namespace v3
}  // namespace valueio
