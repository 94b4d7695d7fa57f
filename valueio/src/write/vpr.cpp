#include "write/vpr.h"

#include <cmath>

#include "io.h"
#include "layout/convert.h"
#include "layout/grouped.h"
#include "layout/layout.h"
#include "value.h"

namespace valueio {
inline namespace v3 {
namespace detail {
namespace {

// A real whose format text is known to be a bare real text, as the compiler found it.
template <typename Real>
struct BareReal {
  Real value;
};

// Apart from the entry points of the plain texts, whose common case has no label and so no
// call to keep registers for.
VALUEIO_NOINLINE void write_label(std::string_view label, exported::destination& out) {
  out.put(label);
  out.put(" = ");
}

void write_converted(const std::string& value, const ParsedFormat& parsed,
                     exported::destination& out) {
  // As "%s" reads a C string: up to a NUL, and no more than the precision.
  std::string_view text(value.c_str());
  if (parsed.precision != kNoField) {
    text = text.substr(0, static_cast<std::size_t>(parsed.precision));
  }
  write_padded(text, parsed, out);
}

void write_converted(char value, const ParsedFormat& parsed, exported::destination& out) {
  if (parsed.letter == Letter::c) return write_padded(std::string_view(&value, 1), parsed, out);
  // A character is a signed 8-bit code, widened to the 16-bit integer for an integer letter.
  const auto code = static_cast<std::int16_t>(static_cast<signed char>(value));
  write_integer(static_cast<std::uint64_t>(code), 16, parsed, out);
}

void write_converted(exported::Integer value, const ParsedFormat& parsed,
                     exported::destination& out) {
  write_integer(value.bits, value.width, parsed, out);
}

void write_converted(double value, const ParsedFormat& parsed, exported::destination& out) {
  write_real(value, parsed, out);
}

void write_converted(float value, const ParsedFormat& parsed, exported::destination& out) {
  write_real(value, parsed, out);
}

template <typename Real>
void write_converted(BareReal<Real> bare, const ParsedFormat& parsed, exported::destination& out) {
  write_bare_real(bare.value, parsed, out);
}

}  // namespace

template <typename T>
void write_shown(const T& value, const ParsedFormat& parsed, exported::destination& out) {
  if (!parsed.literal) return write_converted(value, parsed, out);
  if (!parsed.before.empty()) write_literal(parsed.before, parsed.escaped, out);
  write_converted(value, parsed, out);
  if (!parsed.after.empty()) write_literal(parsed.after, parsed.escaped, out);
  if (parsed.line_end) out.put('\n');
}

template void write_shown(const double&, const ParsedFormat&, exported::destination&);
template void write_shown(const float&, const ParsedFormat&, exported::destination&);
template void write_shown(const exported::Integer&, const ParsedFormat&, exported::destination&);
template void write_shown(const char&, const ParsedFormat&, exported::destination&);
template void write_shown(const std::string&, const ParsedFormat&, exported::destination&);

ParsedFormat parse_checked(std::string_view text, exported::destination& out) {
  ParsedFormat parsed = parse(text);
  if (parsed.kind < 0) out.put(kNoKindLine);
  return parsed;
}

namespace {

// What vpr writes: "label = " (when the label is not empty) and the value shown.
template <typename T>
void write_whole(std::string_view label, const T& value, const ParsedFormat& parsed,
                 exported::destination& out) {
  if (!label.empty()) write_label(label, out);
  write_shown(value, parsed, out);
}

// vpr of a run-time text: checked against the value's type, "vpr ERROR" in place of the whole
// text when it does not fit.
void show_runtime(std::string_view label, exported::ValueRef value, std::string_view text,
                  exported::destination& out) {
  const ParsedFormat parsed = parse_checked(text, out);
  with_value(value, [&]<typename T>(const T& v) {
    if (error_of<T>(parsed) != format_error::none) return out.put(kShowMisuseLine);
    if (!label.empty()) write_label(label, out);
    write_shown(exported::argument(v), parsed, out);
  });
}

VALUEIO_NOINLINE void show_fewest_labelled(std::string_view label, double value, bool engineering,
                                           exported::destination& out) {
  write_label(label, out);
  if (engineering) return write_fewest_engineering(value, out);
  write_fewest_fixed(value, out);
}

}  // namespace

}  // namespace detail

namespace exported {

// The entry points: each writes its text into the destination, which its maker finishes.
void show(std::string_view label, double value, const detail::ParsedFormat& format,
          destination& out) {
  detail::write_whole(label, value, format, out);
}
void show(std::string_view label, float value, const detail::ParsedFormat& format,
          destination& out) {
  detail::write_whole(label, value, format, out);
}
void show(std::string_view label, Integer value, const detail::ParsedFormat& format,
          destination& out) {
  detail::write_whole(label, value, format, out);
}
void show(std::string_view label, char value, const detail::ParsedFormat& format,
          destination& out) {
  detail::write_whole(label, value, format, out);
}
void show(std::string_view label, const std::string& value, const detail::ParsedFormat& format,
          destination& out) {
  detail::write_whole(label, value, format, out);
}
void show_bare(std::string_view label, double value, const detail::ParsedFormat& format,
               destination& out) {
  detail::write_whole(label, detail::BareReal<double>{value}, format, out);
}
void show_bare(std::string_view label, float value, const detail::ParsedFormat& format,
               destination& out) {
  detail::write_whole(label, detail::BareReal<float>{value}, format, out);
}
void show_grouped(std::string_view label, std::int64_t value, destination& out) {
  // Reached with a label: the header writes an unlabelled one's short text itself.
  if (!label.empty()) detail::write_label(label, out);
  const auto bits = static_cast<std::uint64_t>(value);
  detail::write_grouped_fixed<0>(value < 0, value < 0 ? 0 - bits : bits, out);
}
void show_fixed(std::string_view label, double value, int decimals, destination& out) {
  if (!label.empty()) detail::write_label(label, out);
  detail::write_plain_fixed(value, decimals, out);
}
void show_fewest(std::string_view label, double value, bool engineering, destination& out) {
  // Each way on is a jump, keeping no register.
  if (!label.empty()) return detail::show_fewest_labelled(label, value, engineering, out);
  if (engineering) return detail::write_fewest_engineering(value, out);
  detail::write_fewest_fixed(value, out);
}
void show(std::string_view label, ValueRef value, std::string_view format, destination& out) {
  detail::show_runtime(label, value, format, out);
}

}  // namespace exported
}  // namespace v3
}  // namespace valueio
