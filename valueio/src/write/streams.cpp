// The operations on C++ streams. Kept apart so that a program using only C streams links none
// of the C++ stream library.
#include <istream>
#include <ostream>

#include "io.h"
#include "read/vin.h"
#include "write/vpr.h"

namespace valueio::inline VALUEIO_ABI {
namespace {

int get_from(void* s) {
  const std::istream::int_type c = static_cast<std::istream*>(s)->get();
  return c == std::istream::traits_type::eof() ? EOF : static_cast<unsigned char>(c);
}

bool failed(void* s) {
  return static_cast<std::istream*>(s)->bad();
}

}  // namespace

std::int8_t cf(std::string_view format, std::ostream& out) {
  const std::int8_t kind = cf(format);
  if (kind < 0) out.write(detail::kNoKindLine.data(), detail::kNoKindLine.size());
  return kind;
}

namespace compiled {

void hand_on_to_stream(destination& self, destination::step how) {
  auto& to = static_cast<stream_destination&>(self);
  const std::size_t size = to.size;
  to.size = 0;  // first, so that a stream that throws leaves the window empty
  if (size != 0) to.stream->write(to.window, static_cast<std::streamsize>(size));
  if (how == destination::step::end_and_flush) to.stream->flush();
}

void ask(std::string_view label, VariableRef value, FormatRef format, double default_value,
         std::string_view unit, std::istream& in, std::ostream& out) {
  detail::Input input(&in, get_from, failed);
  detail::StreamAnswers answers(input);
  stream_destination to(out);
  detail::ask(label, value, format, default_value, unit, answers, to);
  to.finish();
}

}  // namespace compiled
}  // namespace valueio::inline VALUEIO_ABI
