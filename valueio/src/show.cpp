#include "show.h"

#include <cmath>
#include <string>

#include "convert.h"
#include "decimals.h"
#include "engineering.h"
#include "grouping.h"
#include "io.h"
#include "scratch.h"
#include "value.h"

namespace valueio {
namespace detail {
namespace {

bool holds_exponent(std::string_view number) {
  for (char c : number) {
    if (c == 'e' || c == 'E') return true;
  }
  return false;
}

// The caller's literal text, where "%%" stands for "%".
void write_literal(std::string_view text, Writer& out) {
  if (text.empty()) return;
  for (std::size_t percent; (percent = text.find("%%")) != std::string_view::npos;) {
    out.put(text.substr(0, percent + 1));
    text.remove_prefix(percent + 2);
  }
  out.put(text);
}

// Only the wider integer kinds and the reals separate thousands, and only in decimal digits.
bool groups_thousands(const Spec& spec) {
  return spec.kind >= 4 && spec.kind <= 9 && !is_hex_letter(spec.letter);
}

void write_number(std::string_view number, const Spec& spec, Writer& out) {
  if (groups_thousands(spec)) return write_grouped(number, out);
  out.put(number);
}

template <typename Real>
void write_engineering(Real value, Writer& out) {
  Engineering rewritten;
  engineering(value, rewritten);
  out.put(rewritten.view());
}

template <typename Real>
void write_real(Real value, const Spec& spec, Writer& out) {
  const bool finite = std::isfinite(value);
  // A text that holds an "e" is rewritten whatever the conversion makes of a finite value.
  if (spec.exponent && finite) return write_engineering(value, out);
  Decimals decimals;  // a bare text's: the fewest that reproduce the value
  Scratch text(spec.bare ? 0 : real_capacity(spec));
  std::string_view number;
  if (spec.bare) {
    fewest_decimals(value, char_of(spec.letter), decimals);
    number = decimals.view();
  } else {
    number = text.view(real_text(text.data(), static_cast<double>(value), spec));
  }
  if (finite && holds_exponent(number)) {
    return write_engineering(value, out);
  }
  write_number(number, spec, out);
}

void write_integer(std::uint64_t bits, int bits_width, const Spec& spec, Writer& out) {
  Scratch text(integer_capacity(spec));
  write_number(text.view(integer_text(text.data(), bits, bits_width, spec)), spec, out);
}

void write_padded(std::string_view text, const Spec& spec, Writer& out) {
  const Padding pad = padding(text.size(), spec);
  out.fill(' ', pad.left);
  out.put(text);
  out.fill(' ', pad.right);
}

template <typename T>
void write_converted(const T& value, const Spec& spec, Writer& out) {
  if constexpr (std::same_as<T, std::string>) {
    // As "%s" reads a C string: up to a NUL, and no more than the precision.
    std::string_view text(value.c_str());
    if (spec.precision != kNoField) {
      text = text.substr(0, static_cast<std::size_t>(spec.precision));
    }
    write_padded(text, spec, out);
  } else if constexpr (std::same_as<T, char>) {
    // A character is a signed 8-bit code, widened to the 16-bit integer for an integer letter.
    if (spec.letter == Letter::c) return write_padded(std::string_view(&value, 1), spec, out);
    const auto code = static_cast<std::int16_t>(static_cast<signed char>(value));
    write_integer(static_cast<std::uint64_t>(code), 16, spec, out);
  } else if constexpr (std::floating_point<T>) {
    write_real(value, spec, out);
  } else {
    write_integer(static_cast<std::uint64_t>(value), 8 * sizeof(T), spec, out);
  }
}

template <typename T>
void write_shown(const T& value, const Spec& spec, Writer& out) {
  write_literal(spec.before, out);
  write_converted(value, spec, out);
  write_literal(spec.after, out);
  if (spec.line_end) out.put('\n');
}

}  // namespace

CheckedFormat::CheckedFormat(compiled::FormatRef format, Writer& out) : spec_(format.parsed) {
  if (spec_) return;
  parsed_ = parse(format.text);
  spec_ = &parsed_;
  if (parsed_.kind < 0) out.put("cf ERROR\n");
}

void show(std::string_view label, compiled::ValueRef value, compiled::FormatRef format,
          Output& out) {
  Writer writer(out);
  const CheckedFormat checked(format, writer);
  const Spec& spec = checked.spec();
  with_value(value, [&]<typename T>(const T& v) {
    // A literal's description was checked by the compiler.
    if (!format.parsed && misuse<T>(spec) != Misuse::none) return writer.put("vpr ERROR\n");
    if (!label.empty()) {
      writer.put(label);
      writer.put(" = ");
    }
    write_shown(v, spec, writer);
  });
}

void write_value(compiled::ValueRef value, const Spec& spec, Writer& out) {
  with_value(value, [&](const auto& v) { write_shown(v, spec, out); });
}

}  // namespace detail

void compiled::show(std::string_view label, compiled::ValueRef value, compiled::FormatRef format,
                    std::FILE* out) {
  detail::FileOutput output(out);
  detail::show(label, value, format, output);
}

}  // namespace valueio
