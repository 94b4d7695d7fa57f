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
bool groups_thousands(const ParsedFormat& parsed) {
  return parsed.kind >= 4 && parsed.kind <= 9 && !is_hex_letter(parsed.letter);
}

void write_number(std::string_view number, const ParsedFormat& parsed, Writer& out) {
  if (groups_thousands(parsed)) return write_grouped(number, out);
  out.put(number);
}

template <typename Real>
void write_engineering(Real value, Writer& out) {
  Engineering rewritten;
  engineering(value, rewritten);
  out.put(rewritten.view());
}

template <typename Real>
void write_real(Real value, const ParsedFormat& parsed, Writer& out) {
  const bool finite = std::isfinite(value);
  // A text that holds an "e" is rewritten whatever the conversion makes of a finite value.
  if (parsed.exponent && finite) return write_engineering(value, out);
  Decimals decimals;  // a bare text's: the fewest that reproduce the value
  Scratch text(parsed.bare ? 0 : real_capacity(parsed));
  std::string_view number;
  if (parsed.bare) {
    fewest_decimals(value, char_of(parsed.letter), decimals);
    number = decimals.view();
  } else {
    number = text.view(real_text(text.data(), static_cast<double>(value), parsed));
  }
  if (finite && holds_exponent(number)) {
    return write_engineering(value, out);
  }
  write_number(number, parsed, out);
}

void write_integer(std::uint64_t bits, int bits_width, const ParsedFormat& parsed, Writer& out) {
  const bool plain = parsed.flags == 0 && parsed.width == kNoField &&
                     parsed.precision == kNoField &&
                     (is_signed_letter(parsed.letter) || parsed.letter == Letter::u);
  if (plain && groups_thousands(parsed)) {  // "ld" and its like, the common case, in one pass
    const auto [negative, magnitude] = integer_value(bits, bits_width, parsed);
    return write_grouped(negative, magnitude, out);
  }
  Scratch text(integer_capacity(parsed));
  write_number(text.view(integer_text(text.data(), bits, bits_width, parsed)), parsed, out);
}

void write_padded(std::string_view text, const ParsedFormat& parsed, Writer& out) {
  const Padding pad = padding(text.size(), parsed);
  out.fill(' ', pad.left);
  out.put(text);
  out.fill(' ', pad.right);
}

template <typename T>
void write_converted(const T& value, const ParsedFormat& parsed, Writer& out) {
  if constexpr (std::same_as<T, std::string>) {
    // As "%s" reads a C string: up to a NUL, and no more than the precision.
    std::string_view text(value.c_str());
    if (parsed.precision != kNoField) {
      text = text.substr(0, static_cast<std::size_t>(parsed.precision));
    }
    write_padded(text, parsed, out);
  } else if constexpr (std::same_as<T, char>) {
    // A character is a signed 8-bit code, widened to the 16-bit integer for an integer letter.
    if (parsed.letter == Letter::c) return write_padded(std::string_view(&value, 1), parsed, out);
    const auto code = static_cast<std::int16_t>(static_cast<signed char>(value));
    write_integer(static_cast<std::uint64_t>(code), 16, parsed, out);
  } else if constexpr (std::floating_point<T>) {
    write_real(value, parsed, out);
  } else {
    write_integer(static_cast<std::uint64_t>(value), 8 * sizeof(T), parsed, out);
  }
}

template <typename T>
void write_shown(const T& value, const ParsedFormat& parsed, Writer& out) {
  write_literal(parsed.before, out);
  write_converted(value, parsed, out);
  write_literal(parsed.after, out);
  if (parsed.line_end) out.put('\n');
}

}  // namespace

CheckedFormat::CheckedFormat(compiled::FormatRef format, Writer& out) : parsed_(format.parsed) {
  if (parsed_) return;
  own_ = parse(format.text);
  parsed_ = &own_;
  if (own_.kind < 0) out.put("cf ERROR\n");
}

void show(std::string_view label, compiled::ValueRef value, compiled::FormatRef format,
          Output& out) {
  Writer writer(out);
  const CheckedFormat checked(format, writer);
  const ParsedFormat& parsed = checked.parsed();
  with_value(value, [&]<typename T>(const T& v) {
    // A literal's description was checked by the compiler.
    if (!format.parsed && misuse<T>(parsed) != Misuse::none) return writer.put("vpr ERROR\n");
    if (!label.empty()) {
      writer.put(label);
      writer.put(" = ");
    }
    write_shown(v, parsed, writer);
  });
}

void write_value(compiled::ValueRef value, const ParsedFormat& parsed, Writer& out) {
  with_value(value, [&](const auto& v) { write_shown(v, parsed, out); });
}

}  // namespace detail

void compiled::show(std::string_view label, compiled::ValueRef value, compiled::FormatRef format,
                    std::FILE* out) {
  detail::FileOutput output(out);
  detail::show(label, value, format, output);
}

}  // namespace valueio
