// Write: the shown value with its literal text, for vin's prompt too.
#ifndef VALUEIO_SRC_WRITE_VPR_H_
#define VALUEIO_SRC_WRITE_VPR_H_

#include <valueio/valueio.h>

#include <string>
#include <string_view>

#include "io.h"

namespace valueio {
inline namespace v3 {
namespace detail {

// The value shown with its literal text, as a prompt shows its default (vpr adds the label);
// T is one of the types exported::argument gives: double, float, exported::Integer, char or
// std::string. Instantiated in vpr.cpp for those types.
template <typename T>
void write_shown(const T& value, const ParsedFormat& parsed, exported::destination& out);

// The description of a run-time text, parsed now: cf's "cf ERROR" is written for a negative
// kind. A literal's description comes from the compiler instead.
ParsedFormat parse_checked(std::string_view text, exported::destination& out);

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_WRITE_VPR_H_
