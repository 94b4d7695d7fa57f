#include "prompt.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "io.h"
#include "scan.h"
#include "show.h"
#include "value.h"

namespace valueio {
namespace {

// The low bits of an integer that Int holds: what storing a wider integer into Int keeps.
template <std::integral Int>
Int low_bits(std::uint64_t bits) {
  return static_cast<Int>(bits);
}

// A default truncated toward zero, keeping the low bits Int holds. fmod is exact, so this is
// defined for every finite double, however large; NaN and infinities have no integer and give 0.
template <std::integral Int>
Int integer_default(double value) {
  if (!std::isfinite(value)) return 0;
  constexpr double span = 1ULL << std::numeric_limits<std::make_unsigned_t<Int>>::digits;
  double wrapped = std::fmod(std::trunc(value), span);
  if (wrapped < 0) wrapped += span;
  return low_bits<Int>(static_cast<std::uint64_t>(wrapped));
}

template <typename T>
T converted_default(double value) {
  if constexpr (std::floating_point<T>) {
    return static_cast<T>(value);
  } else {
    return integer_default<T>(value);
  }
}

// Reads one answer line and takes its leading value with the kind's own reading conversion;
// false when it gives none, the input ended or failed.
template <typename T>
bool read_value(detail::Input& in, T& value, int kind) {
  detail::Line line(in);
  const bool scanned = detail::scan_value(line, value, kind);
  return line.finish() && !line.failed() && scanned;
}

template <typename T>
void ask_for(T& value, const detail::ParsedFormat& parsed, double default_value,
             std::string_view unit, detail::Input& in, detail::Writer& out) {
  if constexpr (std::same_as<T, std::string>) {
    out.put(value);
    out.put("] ? ");
    out.release();
    std::string line;
    if (detail::read_line(in, line) && !in.failed() && !line.empty()) value = std::move(line);
  } else {
    const T fallback = converted_default<T>(default_value);
    detail::write_shown(compiled::argument(fallback), parsed, out);
    if (!unit.empty()) {
      out.put(' ');
      out.put(unit);
    }
    out.put("] ? ");
    out.release();
    // Stored before the read, so that a C++ stream that throws at the end of its input leaves
    // the default behind, as an answer that gives no value would.
    value = fallback;
    T read = fallback;
    if (read_value(in, read, parsed.kind)) value = read;
  }
}

}  // namespace

namespace detail {

void ask(std::string_view label, compiled::VariableRef value, compiled::FormatRef format,
         double default_value, std::string_view unit, Input& in, Writer& out) {
  out.put(label);
  out.put(" [");
  const ParsedFormat own = format.parsed ? ParsedFormat{} : parse_checked(format.text, out);
  const ParsedFormat& parsed = format.parsed ? *format.parsed : own;
  with_variable(value, [&]<typename T>(T& variable) {
    // A literal's description was checked by the compiler.
    if (!format.parsed && misuse<T>(parsed) != Misuse::none) return out.put("VIN ERROR\n");
    ask_for(variable, parsed, default_value, unit, in, out);
  });
}

}  // namespace detail

namespace compiled {

void ask(std::string_view label, compiled::VariableRef value, compiled::FormatRef format,
         double default_value, std::string_view unit, std::FILE* in, std::FILE* out) {
  detail::Input input(in);
  detail::write_text(out, [&](detail::Writer& output) {
    detail::ask(label, value, format, default_value, unit, input, output);
  });
}

}  // namespace compiled
}  // namespace valueio
