// vin from a C++ input stream, its prompt into a C++ output stream. Kept apart so that a
// program using only C streams links none of the C++ stream library.
#include <istream>
#include <ostream>

#include "io.h"
#include "read/vin.h"

namespace valueio {
inline namespace v3 {
namespace {

int get_from(void* s) {
  const std::istream::int_type c = static_cast<std::istream*>(s)->get();
  return c == std::istream::traits_type::eof() ? EOF : static_cast<unsigned char>(c);
}

bool failed(void* s) {
  return static_cast<std::istream*>(s)->bad();
}

}  // namespace

namespace exported {

void ask(std::string_view label, VariableRef value, FormatRef format, double default_value,
         std::string_view unit, std::istream& in, std::ostream& out) {
  detail::Input input(&in, get_from, failed, unit);
  detail::StreamAnswers answers(input);
  stream_destination to(out);
  detail::ask(label, value, format, default_value, unit, answers, to);
  to.finish();
}

}  // namespace exported
}  // namespace v3
}  // namespace valueio
