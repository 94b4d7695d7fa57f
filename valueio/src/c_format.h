// One checked printf conversion, rebuilt from its description, and snprintf of one argument.
//
// No caller text ever reaches the C formatter: the directive is written here from the fields
// of a Spec, with the length the argument's own type asks for.
#ifndef VALUEIO_SRC_C_FORMAT_H_
#define VALUEIO_SRC_C_FORMAT_H_

#include <valueio/valueio.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace valueio::detail {

class Directive {
 public:
  // "%", the flags, width and precision of `spec`, `length`, and `letter`.
  Directive(const Spec& spec, std::string_view length, char letter);
  const char* c_str() const { return text_; }

 private:
  char text_[24] = {};  // "%" + six flags + two fields of four digits + "." + "ll" + letter
};

// snprintf of one directive and its argument, into a text of whatever length it needs.
template <typename Arg>
std::string c_format(const Directive& directive, Arg arg) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  char small[64];
  const int n = std::snprintf(small, sizeof small, directive.c_str(), arg);
  if (n < 0) return {};
  const auto size = static_cast<std::size_t>(n);
  if (size < sizeof small) return std::string(small, size);
  std::string text(size, '\0');
  std::snprintf(text.data(), size + 1, directive.c_str(), arg);
#pragma GCC diagnostic pop
  return text;
}

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_C_FORMAT_H_
