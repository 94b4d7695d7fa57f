// Write: the shown value, with its label and literal text.
#ifndef VALUEIO_SRC_WRITE_VPR_H_
#define VALUEIO_SRC_WRITE_VPR_H_

#include <valueio/valueio.h>

#include <string>
#include <string_view>

#include "io.h"

namespace valueio::inline VALUEIO_ABI::detail {

// A real whose format text is known to be a bare real text, as the compiler found it.
template <typename Real>
struct BareReal {
  Real value;
};

// What vpr writes for a value whose type the description fits, T being one of the types that
// compiled::argument gives (double, float, compiled::Integer, char, std::string) or a BareReal
// of double or float: "label = "
// (when the label is not empty) and the value with its literal text; write_shown without the
// label, as a prompt shows its default. Instantiated in vpr.cpp for those types.
template <typename T>
void write_labelled(std::string_view label, const T& value, const ParsedFormat& parsed,
                    Writer& out);
template <typename T>
void write_shown(const T& value, const ParsedFormat& parsed, Writer& out);

// The description of a run-time text, parsed now: cf's "cf ERROR" is written for a negative
// kind. A literal's description comes from the compiler instead.
ParsedFormat parse_checked(std::string_view text, Writer& out);

// vpr of a run-time text: checked against the value's type, "vpr ERROR" when it does not fit.
void show_runtime(std::string_view label, compiled::ValueRef value, std::string_view text,
                  Writer& out);

}  // namespace valueio::inline VALUEIO_ABI::detail

#endif  // VALUEIO_SRC_WRITE_VPR_H_
