// The operations on C++ streams. Kept apart so that a program using only C streams links none
// of the C++ stream library.
#include <istream>
#include <ostream>

#include "io.h"
#include "prompt.h"
#include "show.h"

namespace valueio {
namespace {

// The sink keeps the stream's address, not a copy, so the stream must outlive it. The lambdas
// capture nothing and get the stream back as s; the cast is valid because the pointer stored is
// exactly a std::ostream*, whatever the derived type.
detail::StreamSink sink_of(std::ostream& stream) {
  return {&stream,
          [](void* s, const char* text, std::size_t size) {
            // An unformatted write, so a width or fill set on the stream does not alter the text.
            static_cast<std::ostream*>(s)->write(text, static_cast<std::streamsize>(size));
          },
          [](void* s) { static_cast<std::ostream*>(s)->flush(); }};
}

// Returns a byte as 0 to 255, or EOF at the end. The unsigned char cast keeps byte 0xFF at 255,
// where a signed char would give -1, the usual value of EOF.
int get_from(void* s) {
  const std::istream::int_type c = static_cast<std::istream*>(s)->get();
  return c == std::istream::traits_type::eof() ? EOF : static_cast<unsigned char>(c);
}

// Tests badbit alone: get() at the end of the input sets eofbit and failbit, which must not count
// as a read error.
bool failed(void* s) {
  return static_cast<std::istream*>(s)->bad();
}

}  // namespace

std::int8_t cf(std::string_view format, std::ostream& out) {
  const std::int8_t kind = cf(format);
  // The 9 is the eight characters of "cf ERROR" plus the line feed; change it with the text. The
  // negative kind is still returned.
  if (kind < 0) out.write("cf ERROR\n", 9);
  return kind;
}

namespace compiled {

void show(std::string_view label, double value, const detail::ParsedFormat& format,
          std::ostream& out) {
  detail::show_literal(label, value, format, sink_of(out));
}
void show(std::string_view label, float value, const detail::ParsedFormat& format,
          std::ostream& out) {
  detail::show_literal(label, value, format, sink_of(out));
}
void show(std::string_view label, Integer value, const detail::ParsedFormat& format,
          std::ostream& out) {
  detail::show_literal(label, value, format, sink_of(out));
}
void show(std::string_view label, char value, const detail::ParsedFormat& format,
          std::ostream& out) {
  detail::show_literal(label, value, format, sink_of(out));
}
void show(std::string_view label, const std::string& value, const detail::ParsedFormat& format,
          std::ostream& out) {
  detail::show_literal(label, value, format, sink_of(out));
}
void show_bare(std::string_view label, double value, const detail::ParsedFormat& format,
               std::ostream& out) {
  detail::show_literal(label, detail::BareReal<double>{value}, format, sink_of(out));
}
void show_bare(std::string_view label, float value, const detail::ParsedFormat& format,
               std::ostream& out) {
  detail::show_literal(label, detail::BareReal<float>{value}, format, sink_of(out));
}
void show(std::string_view label, ValueRef value, std::string_view format, std::ostream& out) {
  detail::show_text(label, value, format, sink_of(out));
}

// The reader and the answers live on this stack frame and the lambda captures them by reference,
// so the whole exchange has to run inside the write_text call.
void ask(std::string_view label, VariableRef value, FormatRef format, double default_value,
         std::string_view unit, std::istream& in, std::ostream& out) {
  // &in must be a std::istream* when it becomes void*, since get_from and failed cast it back to
  // that type.
  detail::Input input(&in, get_from, failed);
  detail::StreamAnswers answers(input);
  detail::write_text(sink_of(out), [&](detail::Writer& output) {
    detail::ask(label, value, format, default_value, unit, answers, output);
  });
}

}  // namespace compiled
}  // namespace valueio
