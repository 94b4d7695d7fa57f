// Write: the shown value, with its label and literal text.
#ifndef VALUEIO_SRC_SHOW_H_
#define VALUEIO_SRC_SHOW_H_

#include <valueio/valueio.h>

#include <string>
#include <string_view>

namespace valueio::detail {

class Writer;

// "label = " (when the label is not empty) and the value, for a description that fits it.
void write_labelled(std::string_view label, double value, const ParsedFormat& parsed, Writer& out);
void write_labelled(std::string_view label, float value, const ParsedFormat& parsed, Writer& out);
void write_labelled(std::string_view label, compiled::Integer value, const ParsedFormat& parsed,
                    Writer& out);
void write_labelled(std::string_view label, char value, const ParsedFormat& parsed, Writer& out);
void write_labelled(std::string_view label, const std::string& value, const ParsedFormat& parsed,
                    Writer& out);

// The description of a run-time text, parsed now: cf's "cf ERROR" is written for a negative
// kind. A literal's description comes from the compiler instead.
ParsedFormat parse_checked(std::string_view text, Writer& out);

// What vpr writes after the label for a value whose type the description fits.
void write_value(compiled::ValueRef value, const ParsedFormat& parsed, Writer& out);

// vpr of a run-time text: checked against the value's type, "vpr ERROR" when it does not fit.
void show_runtime(std::string_view label, compiled::ValueRef value, std::string_view text,
                  Writer& out);

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_SHOW_H_
