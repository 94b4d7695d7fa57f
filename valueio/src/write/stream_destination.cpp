// A shown text into a C++ stream, and cf's line there. Kept apart, as is vin's reading from a
// C++ stream (read/vin_streams.cpp), so that a program using only C streams links none of the
// C++ stream library.
#include <ostream>

#include "io.h"
#include "value.h"

namespace valueio {
inline namespace v3 {

std::int8_t cf(std::string_view format, std::ostream& out) {
  const std::int8_t kind = cf(format);
  if (kind < 0) out.write(detail::kNoKindLine.data(), detail::kNoKindLine.size());
  return kind;
}

namespace exported {

void stream_destination::hand_on(destination& self, step how) {
  auto& to = static_cast<stream_destination&>(self);
  const std::size_t size = to.size_;
  to.size_ = 0;  // first, so that a stream that throws leaves the window empty
  if (size != 0) to.stream_->write(to.window_, static_cast<std::streamsize>(size));
  if (how == step::flush) to.stream_->flush();
}

}  // namespace exported
}  // namespace v3
}  // namespace valueio
