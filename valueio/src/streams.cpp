// The operations on C++ streams. Kept apart so that a program using only C streams links none
// of the C++ stream library.
#include <istream>
#include <ostream>

#include "io.h"
#include "prompt.h"
#include "show.h"

namespace valueio {
namespace {

class StreamOutput final : public detail::Output {
 public:
  explicit StreamOutput(std::ostream& stream) : stream_(stream) {}
  void write(std::string_view text) override {
    stream_.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  void flush() override { stream_.flush(); }

 private:
  std::ostream& stream_;
};

class StreamInput final : public detail::Input {
 public:
  explicit StreamInput(std::istream& stream) : stream_(stream) {}
  int get() override {
    const std::istream::int_type c = stream_.get();
    return c == std::istream::traits_type::eof() ? EOF : static_cast<unsigned char>(c);
  }
  bool failed() const override { return stream_.bad(); }

 private:
  std::istream& stream_;
};

}  // namespace

std::int8_t cf(std::string_view format, std::ostream& out) {
  const std::int8_t kind = cf(format);
  if (kind < 0) StreamOutput(out).write("cf ERROR\n");
  return kind;
}

void compiled::show(std::string_view label, compiled::ValueRef value, compiled::FormatRef format,
                    std::ostream& out) {
  StreamOutput output(out);
  detail::show(label, value, format, output);
}

void compiled::ask(std::string_view label, compiled::VariableRef value, compiled::FormatRef format,
                   double default_value, std::string_view unit, std::istream& in,
                   std::ostream& out) {
  StreamInput input(in);
  StreamOutput output(out);
  detail::ask(label, value, format, default_value, unit, input, output);
}

}  // namespace valueio
