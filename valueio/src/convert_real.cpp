#include "c_format.h"
#include "convert.h"
#include "decimals.h"

namespace valueio::detail {

std::string real_text(double value, const Spec& spec) {
  const char letter = char_of(spec.letter);
  if (spec.length == Length::L) {
    return c_format(Directive(spec, "L", letter), static_cast<long double>(value));
  }
  return c_format(Directive(spec, "", letter), value);
}

std::string bare_real_text(double value, const Spec& spec) {
  return fewest_decimals(value, char_of(spec.letter)).text;
}

std::string bare_real_text(float value, const Spec& spec) {
  return fewest_decimals(value, char_of(spec.letter)).text;
}

}  // namespace valueio::detail
