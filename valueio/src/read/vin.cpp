#include "read/vin.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <type_traits>

#include "io.h"
#include "read/scan.h"
#include "value.h"
#include "write/vpr.h"

namespace valueio {
inline namespace v3 {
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

template <typename T, typename Answers>
void ask_for(T& value, const detail::ParsedFormat& parsed, double default_value,
             std::string_view unit, Answers& answers, exported::destination& out) {
  if constexpr (std::same_as<T, std::string>) {
    out.put(value);
    out.put("] ? ");
    answers.read_answer(value, out);
  } else {
    const T fallback = converted_default<T>(default_value);
    detail::write_shown(exported::argument(fallback), parsed, out);
    if (!unit.empty()) {
      out.put(' ');
      out.put(unit);
    }
    out.put("] ? ");
    // Stored before the read, so that a C++ stream that throws at the end of its input leaves
    // the default behind, as an answer that gives no value would.
    value = fallback;
    T read = fallback;
    if (answers.read_answer(read, parsed.kind, out)) value = read;
  }
}

}  // namespace

namespace detail {

template <typename T>
bool StreamAnswers::read_answer(T& value, int kind, exported::destination& prompt) {
  prompt.flush();
  Line line(in_);
  const bool scanned = scan_value(line, value, kind);
  return line.finish() && !line.failed() && scanned;
}

bool StreamAnswers::read_answer(std::string& value, exported::destination& prompt) {
  prompt.flush();
  std::string line;
  if (!read_line(in_, line) || in_.failed() || line.empty()) return false;
  value = std::move(line);
  return true;
}

source_line SourceAnswers::ask() {
  prompt_.finish();
  prompted_ = true;
  return source_.read_line(prompt_.text());
}

void SourceAnswers::show_unasked() {
  if (prompted_) return;
  prompt_.finish();
  source_.write(prompt_.text());
}

template <typename T>
bool SourceAnswers::read_answer(T& value, int kind, exported::destination&) {
  const source_line line = ask();
  if (line.status != line_status::line) return false;
  Text text(line.text, asked_);
  return scan_value(text, value, kind);
}

bool SourceAnswers::read_answer(std::string& value, exported::destination&) {
  const source_line line = ask();
  if (line.status != line_status::line || line.text.empty()) return false;
  value.assign(line.text);
  return true;
}

template <typename Answers>
void ask(std::string_view label, exported::VariableRef value, exported::FormatRef format,
         double default_value, std::string_view unit, Answers& answers,
         exported::destination& out) {
  out.put(label);
  out.put(" [");
  // A run-time text's description, made only for one: a literal's is the compiler's, and
  // building an unused one would cost every question its stores.
  alignas(ParsedFormat) unsigned char own[sizeof(ParsedFormat)];
  static_assert(std::is_trivially_destructible_v<ParsedFormat>);
  const ParsedFormat& parsed =
      format.parsed ? *format.parsed : *::new (own) ParsedFormat(parse_checked(format.text, out));
  with_variable(value, [&]<typename T>(T& variable) {
    // A literal's description was checked by the compiler.
    if (!format.parsed && error_of<T>(parsed) != format_error::none) {
      return out.put(kAskMisuseLine);
    }
    ask_for(variable, parsed, default_value, unit, answers, out);
  });
}

template void ask(std::string_view, exported::VariableRef, exported::FormatRef, double,
                  std::string_view, StreamAnswers&, exported::destination&);

}  // namespace detail

namespace exported {

void ask(std::string_view label, exported::VariableRef value, exported::FormatRef format,
         double default_value, std::string_view unit, std::FILE* in, std::FILE* out) {
  detail::Input input(in, unit);
  detail::StreamAnswers answers(input);
  file_destination to(out);
  detail::ask(label, value, format, default_value, unit, answers, to);
  // After a prompt flushed before its answer, nothing is left; after a misused text, its lines.
  to.finish();
}

void ask(std::string_view label, exported::VariableRef value, exported::FormatRef format,
         double default_value, std::string_view unit, line_source& source) {
  detail::SourceAnswers answers(source, unit);
  detail::ask(label, value, format, default_value, unit, answers, answers.prompt());
  answers.show_unasked();
}

}  // namespace exported
}  // namespace v3
}  // namespace valueio
