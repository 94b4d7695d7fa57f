#ifndef VALUEIO_SRC_PROMPT_H_
#define VALUEIO_SRC_PROMPT_H_

#include <valueio/valueio.h>

#include <string_view>

namespace valueio::detail {

class Input;
class Writer;

// vin on any input and output; the prompt goes to `out`, which is flushed before the read.
void ask(std::string_view label, compiled::VariableRef value, compiled::FormatRef format,
         double default_value, std::string_view unit, Input& in, Writer& out);

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_PROMPT_H_
