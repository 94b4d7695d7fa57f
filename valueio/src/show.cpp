#include "show.h"

#include <cmath>
#include <string>

#include "convert.h"
#include "engineering.h"
#include "grouping.h"
#include "io.h"
#include "value.h"

namespace valueio {
namespace detail {
namespace {

// The caller's literal text, where "%%" stands for "%".
void write_literal(std::string_view text, Output& out) {
  for (std::size_t percent; (percent = text.find("%%")) != std::string_view::npos;) {
    out.write(text.substr(0, percent + 1));
    text.remove_prefix(percent + 2);
  }
  out.write(text);
}

// Only the wider integer kinds and the reals separate thousands, and only in decimal digits.
bool groups_thousands(const Spec& spec) {
  return spec.kind >= 4 && spec.kind <= 9 && !is_hex_letter(spec.letter);
}

template <typename T>
std::string number_text(const T& value, const Spec& spec) {
  if constexpr (std::floating_point<T>) {
    // A text that holds an "e" is rewritten whatever the conversion makes of a finite value.
    if (spec.exponent && std::isfinite(value)) return engineering(value);
    std::string number = converted(value, spec);
    if (std::isfinite(value) && number.find_first_of("eE") != std::string::npos) {
      return engineering(value);
    }
    if (groups_thousands(spec)) group_thousands(number);
    return number;
  } else {
    std::string number = converted(value, spec);
    if (groups_thousands(spec)) group_thousands(number);
    return number;
  }
}

template <typename T>
void write_shown(const T& value, const Spec& spec, Output& out) {
  const std::string number = number_text(value, spec);
  write_literal(spec.before, out);
  out.write(number);
  write_literal(spec.after, out);
  if (spec.line_end) out.write("\n");
}

}  // namespace

CheckedFormat::CheckedFormat(compiled::FormatRef format, Output& out) : spec_(format.parsed) {
  if (spec_) return;
  parsed_ = parse(format.text);
  spec_ = &parsed_;
  if (parsed_.kind < 0) out.write("cf ERROR\n");
}

void show(std::string_view label, compiled::ValueRef value, compiled::FormatRef format,
          Output& out) {
  const CheckedFormat checked(format, out);
  const Spec& spec = checked.spec();
  with_value(value, [&]<typename T>(const T& v) {
    if (misuse<T>(spec) != Misuse::none) {
      out.write("vpr ERROR\n");
      return;
    }
    if (!label.empty()) {
      out.write(label);
      out.write(" = ");
    }
    write_shown(v, spec, out);
  });
}

void write_value(compiled::ValueRef value, const Spec& spec, Output& out) {
  with_value(value, [&](const auto& v) { write_shown(v, spec, out); });
}

}  // namespace detail

void compiled::show(std::string_view label, compiled::ValueRef value, compiled::FormatRef format,
                    std::FILE* out) {
  detail::FileOutput output(out);
  detail::show(label, value, format, output);
}

}  // namespace valueio
