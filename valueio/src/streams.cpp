// The operations on C++ streams. Kept apart so that a program using only C streams links none
// of the C++ stream library.
#include <istream>
#include <ostream>

#include "display.h"
#include "io.h"
#include "kind.h"
#include "prompt.h"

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
  bool read_line(std::string& line) override {
    return static_cast<bool>(std::getline(stream_, line));
  }

 private:
  std::istream& stream_;
};

}  // namespace

std::int8_t cf(std::string_view format, std::ostream& out) {
  StreamOutput output(out);
  return detail::classify(format, output);
}

template <Value T>
void vpr(std::string_view label, const T& value, std::string_view format, std::ostream& out) {
  StreamOutput output(out);
  detail::show(label, value, format, output);
}

template <Value T>
void vin(std::string_view label, T& value, std::string_view format, double default_value,
         std::string_view unit, std::istream& in, std::ostream& out) {
  StreamInput input(in);
  StreamOutput output(out);
  detail::ask(label, value, format, default_value, unit, input, output);
}

#define VALUEIO_DEFINE_STREAMS(T)                                                     \
  template void vpr(std::string_view, const T&, std::string_view, std::ostream&);     \
  template void vin(std::string_view, T&, std::string_view, double, std::string_view, \
                    std::istream&, std::ostream&);
VALUEIO_DEFINE_STREAMS(char)
VALUEIO_DEFINE_STREAMS(std::string)
VALUEIO_DEFINE_STREAMS(std::int16_t)
VALUEIO_DEFINE_STREAMS(std::uint16_t)
VALUEIO_DEFINE_STREAMS(std::int32_t)
VALUEIO_DEFINE_STREAMS(std::uint32_t)
VALUEIO_DEFINE_STREAMS(float)
VALUEIO_DEFINE_STREAMS(double)

}  // namespace valueio
