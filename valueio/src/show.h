// Write: the shown value, made by convert -> rewrite -> group, with its literal text.
#ifndef VALUEIO_SRC_SHOW_H_
#define VALUEIO_SRC_SHOW_H_

#include <valueio/valueio.h>

#include <string_view>

namespace valueio::detail {

class Output;
class Writer;

// The description of a format text: the compiler's, or the text parsed now, when cf's
// "cf ERROR" is written for a negative kind.
class CheckedFormat {
 public:
  CheckedFormat(compiled::FormatRef format, Writer& out);
  const ParsedFormat& parsed() const { return *parsed_; }

 private:
  ParsedFormat own_;
  const ParsedFormat* parsed_;
};

// What vpr writes after the label for a value whose type the parsed fits.
void write_value(compiled::ValueRef value, const ParsedFormat& parsed, Writer& out);

// vpr on any output.
void show(std::string_view label, compiled::ValueRef value, compiled::FormatRef format,
          Output& out);

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_SHOW_H_
