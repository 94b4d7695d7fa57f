// The caller's variable back at its own type, from the index that the templates passed, and
// the lines that a text unfit for it writes.
#ifndef VALUEIO_SRC_VALUE_H_
#define VALUEIO_SRC_VALUE_H_

#include <valueio/valueio.h>

#include <string_view>

namespace valueio {
inline namespace v3 {
namespace detail {

// f(value) with the variable at its own type.
template <typename F>
void with_value(exported::ValueRef ref, F&& f) {
  with_value_type(ref.type, [&]<typename T>() { f(*static_cast<const T*>(ref.address)); });
}
template <typename F>
void with_variable(exported::VariableRef ref, F&& f) {
  with_value_type(ref.type, [&]<typename T>() { f(*static_cast<T*>(ref.address)); });
}

// The lines that a misused run-time text writes in place of its text: a text with no value kind
// (cf's own line), and one that cannot show or read the variable's type.
inline constexpr std::string_view kNoKindLine = "cf ERROR\n";
inline constexpr std::string_view kShowMisuseLine = "vpr ERROR\n";
inline constexpr std::string_view kAskMisuseLine = "VIN ERROR\n";

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_VALUE_H_
