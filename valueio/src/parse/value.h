// The caller's variable back at its own type, from the index that the templates passed.
#ifndef VALUEIO_SRC_PARSE_VALUE_H_
#define VALUEIO_SRC_PARSE_VALUE_H_

#include <valueio/valueio.h>

namespace valueio::inline VALUEIO_ABI::detail {

// f(value) with the variable at its own type.
template <typename F>
void with_value(compiled::ValueRef ref, F&& f) {
  with_value_type(ref.type, [&]<typename T>() { f(*static_cast<const T*>(ref.address)); });
}
template <typename F>
void with_variable(compiled::VariableRef ref, F&& f) {
  with_value_type(ref.type, [&]<typename T>() { f(*static_cast<T*>(ref.address)); });
}

}  // namespace valueio::inline VALUEIO_ABI::detail

#endif  // VALUEIO_SRC_PARSE_VALUE_H_
