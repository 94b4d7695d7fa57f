// valueio: show a labelled value and prompt for one, from a printf-like format text.
//
// A caller names its variable's type the way a printf conversion would ("lf", "d", "hu", "s",
// or a whole conversion such as "%8.3f"). From that one text the library works out the value
// kind, chooses the fewest decimals that reproduce a real number, rewrites results that carry an
// exponent into engineering notation, separates thousands with commas, and reads an answer back
// with the matching scanf-style conversion.
//
//   valueio::vpr("Width", 2.5, "lf\n");             // writes "Width = 2.5\n"
//   double angle;
//   valueio::vin("Included angle of countersink", angle, "lf", 60.0, "deg");
//                                                   // writes "Included angle of countersink
//                                                   // [60 deg] ? ", reads one line
//
// This header is the library's contract, in the order a reader needs it: the types taken; show
// (vpr, format, format_to, format_to_n, formatted_size, shown); read (scan); ask (vin and its
// line_source); the format text itself (runtime, parsed_format, check, cf, nplaces,
// format_text); and the misuse names. Each call has a short contract and a table of cases; the
// README's library section gives the whole rules of showing and reading. What the templates
// build on is in <valueio/detail/...> and is no part of the contract.
//
// Misuse that the compiler can see does not compile: a string literal is read while the caller
// compiles, and one that cannot show the variable's type is an error at the call, named for what
// is wrong ("kind_4_wants_a_std_int16_t_variable" for vpr("", 2.5, "d")). A text known only at
// run time (a std::string, a std::string_view, or any text wrapped in valueio::runtime()) is
// checked when it runs: misuse then writes a short fixed line ("cf ERROR", "vpr ERROR",
// "VIN ERROR") where the text would have gone, nothing is read or stored, and scan returns
// std::errc::invalid_argument. parsed_format<T> checks such a text once, before use.
//
// A wrapper that takes a format text and hands it on keeps the compile-time check by taking it
// as valueio::format_text<std::type_identity_t<T>> (so that T is deduced from the value alone):
//
//   template <typename T>
//   void log_value(std::string_view label, const T& value,
//                  const valueio::format_text<std::type_identity_t<T>>& text) {
//     valueio::vpr(label, value, text, log_file);
//   }
//
// Exceptions: the library throws nothing of its own; what leaves a call is what its stream,
// iterator or allocator throws (std::bad_alloc from a string, a C++ stream's
// std::ios_base::failure when its exceptions() ask for it). A C stream never throws.
// Threads: nothing is kept between calls or shared; on one C stream each shown text and each
// prompt is written within one hold of the stream's lock. A C++ stream is as safe as the stream.
// Locales: numbers are written and read in the "C" conventions whatever the locale, with the same
// bytes on every platform. A shown text is made on the stack, never on the heap, and a program
// that uses only C streams never starts the C++ stream library.
#ifndef VALUEIO_VALUEIO_H_
#define VALUEIO_VALUEIO_H_

#if __cplusplus < 202002L && !(defined(_MSVC_LANG) && _MSVC_LANG >= 202002L)
#error "valueio needs C++20: compile with -std=c++20 (or /std:c++20)"
#else

// The library's version; the package, the manual page and any shared library follow it.
#define VALUEIO_VERSION_MAJOR 3
#define VALUEIO_VERSION_MINOR 0
#define VALUEIO_VERSION_PATCH 0

// Every name of the library is in the inline namespace of its major version, valueio::v3 for
// version 3 (callers write valueio:: alone), so that a program built against one major version
// never links to the library of another: its exported symbols differ, as its SONAME does. Each
// file spells the namespace out, so that indexers read it; the assertion below keeps the
// spelling and the version together.

#include <valueio/detail/config.h>
#include <valueio/detail/destination.h>
#include <valueio/detail/entry_points.h>
#include <valueio/detail/format.h>

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

namespace valueio {
inline namespace v3 {

namespace detail {
inline constexpr int kNamespaceMajor = 3;
}  // namespace detail
static_assert(detail::kNamespaceMajor == VALUEIO_VERSION_MAJOR,
              "the inline namespace is named for the major version: v3 in every file");

// ---------------------------------------------------------------------------------------------
// The types taken: value kinds and the variable type each one takes.
//
//   kind  meaning                 variable type    letters in the format text
//   0     character               char             contains "c"
//   1     string                  std::string      contains "s" (and no "c")
//   2     short integer           std::int16_t     "h" with "d" or "i"
//   3     unsigned short integer  std::uint16_t    "h" with "u"
//   4     integer                 std::int16_t     "d" or "i"
//   5     unsigned integer        std::uint16_t    "u"
//   6     long integer            std::int32_t     "l" or "L" with "d" or "i"
//   7     unsigned long integer   std::uint32_t    "l" or "L" with "u"
//   8     single real             float            one of "eEfFgG"
//   9     double real             double           "l" or "L" with one of "eEfFgG"
//   < 0   unusable format text    -                none of the above
//
// Kinds 2/3 and 4/5 share a width; they differ in that only kinds 4 to 9 group thousands.
// Note that a plain int is std::int32_t: it wants "ld", and "d" with an int does not compile.
// ---------------------------------------------------------------------------------------------

// The types a value of some kind can be held in; the operations take exactly these.
template <typename T>
concept Value = detail::kIsValueType<T>;

// The format text of a call for a variable of type T: a string literal (checked by the compiler)
// or a run-time text. Defined with the rest of the text API below.
template <Value T>
class format_text;

// ---------------------------------------------------------------------------------------------
// Show: the value's text, to a stream, a string, a buffer or any output iterator of char. All
// of them write the same bytes for the same value and format text, with the same compile-time
// checks of a literal and the same lines for a misused run-time text ("vpr ERROR\n").
// ---------------------------------------------------------------------------------------------

// vpr: writes "label = " (when the label is not empty) and the value shown with `format`, to a C
// stream (stdout by default) or a C++ stream.
//
// A format text without "%" is a bare conversion: the library adds the "%" and, for a real, the
// fewest decimals that reproduce it (nplaces); what follows the conversion letter is trailing
// text. A text with "%" holds exactly one printf conversion, used as written, with literal text
// and "%%" around it. A real result that holds an "e" or "E" anywhere (trailing text included)
// is rewritten in engineering notation (mantissa in [1, 1000), " E", an exponent that is a
// multiple of 3); kinds 4 to 9 group decimal digits in threes with ","; a line feed in the text
// that the shown text lacks is added at its end. (README, "How values are shown", has it all.)
//
//   vpr("", 60.0, "lf")          -> "60"            vpr("", 0.6, "lf")        -> "0.6"
//   vpr("", 1234567.0, "lf")     -> "1,234,567"     vpr("", -1234.5, "lf")    -> "-1,234.5"
//   vpr("", 1.0/3, "lf")         -> "0.333333333"   vpr("", 1e-10, "lf")      -> "0"
//   vpr("", 12345.678, "le")     -> "12.345678 E3"  vpr("", 0.000123, "le")   -> "123 E-6"
//   vpr("", 12345.678f, "e")     -> "12.345677 E3"  (the mantissa is worked in single precision)
//   vpr("", 0.0, "le")           -> "0 E0"          vpr("", 1e21, "le")       -> "1 E21"
//   vpr("", 2.5, "lf deg")       -> "2.5 E0 deg"    (the "e" of "deg" counts as an exponent)
//   vpr("", 2.5, "%.3lf")        -> "2.500"         vpr("", int16_t{12345}, "d") -> "12,345"
//   vpr("", int32_t{1234567}, "ld") -> "1,234,567"  vpr("Width", 2.5, "lf\n") -> "Width = 2.5\n"
//   vpr("", int32_t{-1}, "%lx id")  -> "ffffffff id"  vpr("", int16_t{-1}, "%o in") -> "177,777 in"
//   vpr("", 2.5, "d")               does not compile: kind_4_wants_a_std_int16_t_variable
//   vpr("", 2.5, "%lf %lf")         does not compile: format_text_has_more_than_one_conversion
//   vpr("", 2.5, std::string("x"))  -> "cf ERROR\nvpr ERROR\n"
//   vpr("", 2.5, std::string("d"))  -> "vpr ERROR\n"
template <Value T>
VALUEIO_ALWAYS_INLINE void vpr(std::string_view label, const T& value,
                               const format_text<std::type_identity_t<T> >& format,
                               std::FILE* out = stdout) {
  exported::with_shown_text(
      label, value, format.ref(),
      // A short text with one fwrite, which holds the stream's lock throughout.
      [out](const char* text, std::size_t size)
          VALUEIO_INLINE_LAMBDA { std::fwrite(text, 1, size, out); },
      [out](auto show) VALUEIO_INLINE_LAMBDA {
        exported::file_destination to(out);
        show(to);
        to.finish();
      });
}
template <Value T>
void vpr(std::string_view label, const T& value,
         const format_text<std::type_identity_t<T> >& format, std::ostream& out) {
  exported::with_shown_text(
      label, value, format.ref(),
      [&out](const char* text, std::size_t size) VALUEIO_INLINE_LAMBDA {
        exported::stream_destination to(out);
        to.put(std::string_view(text, size));
        to.finish();
      },
      [&out](auto show) VALUEIO_INLINE_LAMBDA {
        exported::stream_destination to(out);
        show(to);
        to.finish();
      });
}

// format: the text vpr writes with an empty label, or with `label`, as a std::string (made on
// the stack and copied once: at most the string's one allocation).
//
//   valueio::format(1234567.0, "lf")              -> "1,234,567"
//   valueio::format("Width", 2.5, "lf\n")         -> "Width = 2.5\n"
//   valueio::format(2.5, std::string("d"))        -> "vpr ERROR\n"
template <Value T>
std::string format(const T& value, const format_text<std::type_identity_t<T> >& text) {
  return exported::to_string("", value, text.ref());
}
template <Value T>
std::string format(std::string_view label, const T& value,
                   const format_text<std::type_identity_t<T> >& text) {
  return exported::to_string(label, value, text.ref());
}

// format_to: the text through `out`; returns the iterator past it. A char* must have room for
// the whole text (formatted_size, or format_to_n when it may not). As for std::format_to, the
// format text, the label and a string value must not lie in what `out` writes to: the text
// reaches `out` in pieces of 512 characters while they are still being read.
template <typename Out, Value T>
requires std::output_iterator<Out, const char&> VALUEIO_ALWAYS_INLINE Out
format_to(Out out, const T& value, const format_text<std::type_identity_t<T> >& text) {
  if constexpr (std::same_as<Out, char*>) {
    return exported::with_shown_text(
        "", value, text.ref(),
        [out](const char* shown, std::size_t size) VALUEIO_INLINE_LAMBDA {
          exported::copy_short_text(out, shown, size);
          return out + size;
        },
        [out](auto show) VALUEIO_INLINE_LAMBDA {
          exported::memory_destination to(out, static_cast<std::size_t>(-1));
          show(to);
          to.finish();
          return out + to.total();
        });
  } else {
    return exported::with_shown_text(
        "", value, text.ref(),
        [out](const char* shown, std::size_t size) VALUEIO_INLINE_LAMBDA {
          Out to = out;
          for (std::size_t i = 0; i < size; ++i) *to++ = shown[i];
          return to;
        },
        [out](auto show) VALUEIO_INLINE_LAMBDA {
          exported::iterator_destination<Out> to(out, static_cast<std::size_t>(-1));
          show(to);
          to.finish();
          return to.out();
        });
  }
}

// format_to_n: at most the first n characters of the text through `out`; returns where they
// end and the size of the whole text, as std::format_to_n does.
//
//   char cell[8];
//   auto [end, size] = valueio::format_to_n(cell, sizeof cell, 1234567.5, "%.2lf");
//                          // cell holds "1,234,56", end == cell + 8, size == 12
template <typename Out>
struct format_to_n_result {
  Out out;
  std::iter_difference_t<Out> size;
};
template <typename Out, Value T>
requires std::output_iterator<Out, const char&> format_to_n_result<Out> format_to_n(
    Out out, std::iter_difference_t<Out> n, const T& value,
    const format_text<std::type_identity_t<T> >& text) {
  const std::size_t room = n > 0 ? static_cast<std::size_t>(n) : 0;
  using result = format_to_n_result<Out>;
  const auto size_of = [](std::size_t size) {
    return static_cast<std::iter_difference_t<Out> >(size);
  };
  return exported::with_shown_text(
      "", value, text.ref(),
      [&](const char* shown, std::size_t size) VALUEIO_INLINE_LAMBDA {
        const std::size_t kept = size < room ? size : room;
        for (std::size_t i = 0; i < kept; ++i) *out++ = shown[i];
        return result{out, size_of(size)};
      },
      [&](auto show) VALUEIO_INLINE_LAMBDA {
        if constexpr (std::same_as<Out, char*>) {
          exported::memory_destination to(out, room);
          show(to);
          to.finish();
          const std::size_t size = to.total();
          return result{out + (size < room ? size : room), size_of(size)};
        } else {
          exported::iterator_destination<Out> to(out, room);
          show(to);
          to.finish();
          return result{to.out(), size_of(to.total())};
        }
      });
}

// formatted_size: the size of the text, written nowhere.
//
//   valueio::formatted_size(1234567.5, "%.2lf")   -> 12
template <Value T>
std::size_t formatted_size(const T& value, const format_text<std::type_identity_t<T> >& text) {
  return exported::count("", value, text.ref());
}

// shown: a value with its format text, as one object to write into a C++ stream or, with
// <valueio/fmt.h>, into a {fmt} field. It holds a copy of the value (of a string, a reference
// to it) and of the format text's description (of a run-time text, a view of its characters),
// so a temporary std::string, as the value or as the format text, does not compile. A stream's
// width() pads the whole text with its fill(), on the left unless the stream is set to left,
// and is then reset. A printf width pads the number before its thousands are grouped: to set a
// grouped text in a column, pad the whole of it so.
//
//   std::cout << valueio::shown(1234.5, "lf");            // writes "1,234.5"
//   fmt::format("[{:>9}]", valueio::shown(1234.5, "lf"))  -> "[  1,234.5]"
//   fmt::format("{:>14}", valueio::shown(1234567.5, "%12.3lf")) -> " 1,234,567.500"
//   valueio::shown(2.5, std::string("lf"))                does not compile
template <Value T>
struct shown_value {
  std::conditional_t<std::same_as<T, std::string>, const std::string&, T> value;
  format_text<T> text;
};
template <Value T>
shown_value<T> shown(const T& value, const format_text<std::type_identity_t<T> >& text) {
  return {value, text};
}
// A temporary std::string given to shown, as the value or as the format text: chosen over the
// overload above, as it binds the temporary itself, and refused with the reason.
template <typename V, typename Text>
requires std::same_as<std::remove_const_t<V>, std::string> ||
    std::same_as<std::remove_const_t<Text>, std::string>
[[noreturn]] shown_value<std::remove_cvref_t<V> > shown(V&&, Text&&) {
  static_assert(sizeof(V) == 0,
                "valueio::shown keeps a reference to a std::string given as its value or its "
                "format text: a temporary one would be gone before the shown value is written; "
                "name the string");
}
// (A template over the stream, so that this header needs only <iosfwd>.)
template <typename Stream, Value T>
requires std::derived_from<Stream, std::ostream> Stream& operator<<(Stream& out,
                                                                    const shown_value<T>& shown) {
  // The stream's width() pads the whole text, as its size says.
  const auto width = out.width();
  const bool left = (out.flags() & Stream::adjustfield) == Stream::left;
  const auto padding = [&out, width](std::size_t size) -> std::size_t {
    if (width <= 0) return 0;
    out.width(0);
    const auto wanted = static_cast<std::size_t>(width);
    return size < wanted ? wanted - size : 0;
  };
  exported::with_shown_text(
      "", shown.value, shown.text.ref(),
      [&](const char* text, std::size_t size) VALUEIO_INLINE_LAMBDA {
        const std::size_t pad = padding(size);
        exported::stream_destination to(out);
        if (!left) to.fill(out.fill(), pad);
        to.put(std::string_view(text, size));
        if (left) to.fill(out.fill(), pad);
        to.finish();
      },
      [&](auto show) VALUEIO_INLINE_LAMBDA {
        const std::size_t pad =
            width <= 0 ? 0 : padding(exported::count("", shown.value, shown.text.ref()));
        exported::stream_destination to(out);
        if (!left) to.fill(out.fill(), pad);
        show(to);
        if (left) to.fill(out.fill(), pad);
        to.finish();
      });
  return out;
}

// ---------------------------------------------------------------------------------------------
// Read: a value from a text.
// ---------------------------------------------------------------------------------------------

// scan: reads a value from the start of `text` into `value` as vin reads an answer line (the
// kind's own scanf conversion, never the caller's text), so that what vpr shows in decimal reads
// back as the value shown: grouped thousands, engineering notation, a decimal comma and inch
// fractions too (README, "How answers are read"). A line feed or a NUL ends the text. Writes
// nothing, throws nothing but a string's std::bad_alloc.
//
// Read: `ptr` just past the value, `ec` std::errc{} (an out-of-range value is stored as vin
// stores it). None read, or a run-time text vpr would refuse: `ec` std::errc::invalid_argument,
// `ptr` text.data(), `value` unchanged. A string takes the whole text up to its end.
//
//   scan("82.5", angle, "lf")          -> 82.5, ptr at the end
//   scan("  0.75in", x, "lf")          -> 0.75, ptr at "in"
//   scan("1,234.5", x, "lf")           -> 1234.5              scan("1,500", n16, "d") -> 1500
//   scan("12.345678 E3", x, "lf")      -> 12345.678           scan("123 E-6", x, "lf") -> 1.23e-4
//   scan("1,5", x, "lf")               -> 1.5 (decimal comma) scan("1,500", n16, "hd") -> 1
//   scan("1,5", n16, "d")              -> 1, ptr at ",5"      scan("0,012.5", x, "lf") -> 0
//   scan("12 E", x, "lf")              -> 12, ptr at " E"     scan("1e", x, "lf") -> 1, ptr at "e"
//   scan("5/8 in", x, "lf")            -> 0.625, ptr at " in"
//   scan("1-1/4", x, "lf")             -> 1.25                scan("5/8", n16, "d") -> 5
//   scan("5/0", x, "lf")               -> 5, ptr at "/0"      scan("1 5/4", x, "lf") -> 1
//   scan("1e999", x, "lf")             -> infinity            scan("70000", n16, "d") -> 4464
//   scan("abc", x, "lf")               -> invalid_argument, x unchanged, ptr == text.data()
//   scan("1", x, std::string("d"))     -> invalid_argument, for x a double
//   scan("bolt\nnut", name, "s")       -> "bolt", ptr at "\nnut"
template <Value T>
std::from_chars_result scan(std::string_view text, T& value,
                            const format_text<std::type_identity_t<T> >& format) {
  if constexpr (std::floating_point<T>) {
    if (format.parsed()) return exported::scan_real(text, value);
  }
  return exported::scan(text, {&value, detail::kTypeIndex<T>}, format.ref());
}
// scan with a unit, in the place and with the meaning of vin's unit text: a real typed in another
// unit of the same quantity is converted into `unit` as vin converts it, and ptr points past the
// unit typed; "" reads as the scan above. The format's own trailing text is never the unit.
//
//   scan("12.7mm", x, "lf", "in")      -> 0.5, ptr at the end
//   scan("5/8 in", x, "lf", "mm")      -> 15.875              scan("12 m/s", x, "lf", "in") -> 12
template <Value T>
std::from_chars_result scan(std::string_view text, T& value,
                            const format_text<std::type_identity_t<T> >& format,
                            std::string_view unit) {
  if constexpr (std::floating_point<T>) {
    if (format.parsed() && unit.empty()) return exported::scan_real(text, value);
  }
  return exported::scan(text, {&value, detail::kTypeIndex<T>}, format.ref(), unit);
}

// ---------------------------------------------------------------------------------------------
// Ask: a prompt and its answer.
// ---------------------------------------------------------------------------------------------

// vin: prompts for one value and stores it into `value`.
//
// Writes "label [", the default shown as vpr shows it, then " unit] ? " (or "] ? " when the unit
// is empty), flushes `out`, and reads one line from `in`, however long: one line is one answer,
// read as scan reads a text, with `unit` as scan's unit. When the line gives no value (empty,
// unreadable, end of input, a read error) the default is stored; a read error is told from the
// end by the stream's own state afterwards (std::ferror(in), in.bad()). The default is a double
// converted to the kind: an integer truncated toward zero, keeping the low bits the type holds
// (NaN and infinities give 0); a float rounded. A string (kind 1) ignores the default and the
// unit: the prompt shows its current text, and a non-empty line replaces it. A misused run-time
// text writes, after "label [", "VIN ERROR\n" (after "cf ERROR\n" for a negative kind), reads
// nothing and leaves `value` as it was. (README, "How answers are read", has every rule.)
//
//   vin("Included angle of countersink", angle, "lf", 60.0, "deg")
//       writes "Included angle of countersink [60 deg] ? "; "" stores 60.0, "82" stores 82.0,
//       "1-1/4" stores 1.25, "1.44 rad" stores 1.44 (a word that is no unit is left aside)
//   vin("Count", n16, "d", 2.7, "") writes "Count [2] ? "; "" stores 2, "70000" stores 4464
//   vin("Count", n32, "Ld", 5.0, "") writes "Count [5] ? "  ("Ld" is "ld")
//   vin("Count", a_double, "d", 2.0, "")   does not compile: kind_4_wants_a_std_int16_t_variable
template <Value T>
void vin(std::string_view label, T& value, const format_text<std::type_identity_t<T> >& format,
         double default_value, std::string_view unit, std::FILE* in = stdin,
         std::FILE* out = stdout) {
  exported::ask(label, {&value, detail::kTypeIndex<T>}, format.ref(), default_value, unit, in, out);
}
template <Value T>
void vin(std::string_view label, T& value, const format_text<std::type_identity_t<T> >& format,
         double default_value, std::string_view unit, std::istream& in, std::ostream& out) {
  exported::ask(label, {&value, detail::kTypeIndex<T>}, format.ref(), default_value, unit, in, out);
}

// A line source: where vin's prompt goes and its answer comes from when that is not a pair of
// streams, such as a line editor that must redraw the very question it was given, or a script
// of answers in a test. vin makes the prompt's bytes as it would write them to a stream and
// hands them to the source, which shows them and returns the line typed to them; vin then reads
// the line and stores the value, or the default, as it does from a stream. The library keeps
// nothing of the source between calls.
//
//   struct Scripted final : valueio::line_source {
//     std::vector<std::string> lines;  // the answers to come
//     std::string shown;               // everything the program showed
//     std::string current;
//     valueio::source_line read_line(std::string_view prompt) override {
//       shown += prompt;
//       if (lines.empty()) return {valueio::line_status::end, {}};
//       current = std::move(lines.front());
//       lines.erase(lines.begin());
//       return {valueio::line_status::line, current};
//     }
//     void write(std::string_view text) override { shown += text; }
//   };
// ---------------------------------------------------------------------------------------------

// What a line source gives for one prompt: a line, the end of the input, or a read error (the
// source itself says which error, if its caller wants to know).
enum class line_status : std::uint8_t { line, end, error };
struct source_line {
  line_status status;
  std::string_view text;  // the line without its line end; for line_status::line only
};

class line_source {
 public:
  virtual ~line_source() = default;
  // Shows `prompt` ("label [default unit] ? ", as vin writes it to a stream) where the answer
  // is typed, and returns that answer. The text returned stays valid until the next call on
  // the source; a line feed or a NUL in it ends the answer as the end of the text does.
  virtual source_line read_line(std::string_view prompt) = 0;
  // Shows text that asks for no answer: the error lines of a misused run-time format text.
  virtual void write(std::string_view text) = 0;
};

// vin with a line source in place of the streams: the same prompt, handed to source.read_line
// whole, and the line it returns read as a stream's line is read; a line_status::end or
// line_status::error stores the default. A misused run-time text hands "label [" and the error
// lines to source.write and reads nothing. The prompt is made on the stack when it is no longer
// than 512 characters (a longer one, on the heap); a string answer is copied into `value`.
// Whatever the source throws leaves vin, with the default already stored.
//
//   Scripted answers;  // the source above
//   answers.lines = {"82"};
//   vin("Included angle of countersink", angle, "lf", 60.0, "deg", answers);
//       answers.shown is "Included angle of countersink [60 deg] ? ", angle is 82.0
template <Value T>
void vin(std::string_view label, T& value, const format_text<std::type_identity_t<T> >& format,
         double default_value, std::string_view unit, line_source& source) {
  exported::ask(label, {&value, detail::kTypeIndex<T>}, format.ref(), default_value, unit, source);
}

// ---------------------------------------------------------------------------------------------
// The format text: how a call takes it, and what may be asked of one.
// ---------------------------------------------------------------------------------------------

// runtime: a format text known only at run time, checked when the call runs. std::string and
// std::string_view need no marker; a const char* or a char array that is not a literal does.
//
//   const char* text = config_text();
//   valueio::vpr("Feed", feed, valueio::runtime(text));
struct runtime_text {
  std::string_view text;
};
constexpr runtime_text runtime(std::string_view text) {
  return {text};
}

// parsed_format: a format text checked at run time, once, against the type of the variable it is
// for: error() says why it cannot show a T, by the name the compiler gives the same misuse in a
// literal. A text that fits is then used as a literal is, without being parsed again; one that
// does not writes what a misused run-time text writes. The text is not copied: it must outlive
// the object.
//
//   const valueio::parsed_format<double> speed(config["speed"]);  // "%.1lf rpm", say
//   if (!speed) log(valueio::to_string(speed.error()));  // "kind_4_wants_a_std_int16_t_variable"
//   valueio::vpr("Speed", rpm, speed);
template <Value T>
class parsed_format {
 public:
  constexpr explicit parsed_format(std::string_view text)
      : text_(text), parsed_(detail::parse(text)), error_(detail::error_of<T>(parsed_)) {}
  constexpr explicit parsed_format(const char* text) : parsed_format(std::string_view(text)) {}
  explicit parsed_format(std::string&&) = delete;  // the text would not outlive it

  constexpr format_error error() const { return error_; }
  constexpr explicit operator bool() const { return error_ == format_error::none; }
  constexpr std::string_view text() const { return text_; }
  constexpr const detail::ParsedFormat& parsed() const { return parsed_; }

 private:
  std::string_view text_;
  detail::ParsedFormat parsed_;
  format_error error_;
};

// check: whether `text` can show a value of type T, and if not, why.
//
//   check<double>("lf") -> format_error::none    check<double>("d") -> kind_4_wants_a_...
template <Value T>
constexpr format_error check(std::string_view text) {
  return detail::error_of<T>(detail::parse(text));
}

// cf: the value kind of a format text.
//
// The whole text is searched, trailing text such as a unit word included, and each later rule
// overrides an earlier one: "c" anywhere gives 0; else "s" gives 1; else start at -1, "d" or "i"
// gives 4, "u" gives 5, any of "eEfFgG" gives 8, then "h" subtracts 2, and "l" or "L" adds 1 to
// an 8 and 2 to anything else. With an output stream, a negative kind also writes the line
// "cf ERROR" to it; without one, cf writes nothing and runs at compile time too.
//
//   cf("lf")     -> 9        cf("d")      -> 4        cf("%8.3f") -> 8
//   cf("hu")     -> 3        cf("lu")     -> 7        cf("Lf")    -> 9
//   cf("lf sec") -> 0        (the "c" of "sec")
//   cf("d deg")  -> 8        (the "e" of "deg" overrides the "d")
//   cf("x")      -> -1;      cf("x", stdout) -> -1, and writes "cf ERROR\n"
constexpr std::int8_t cf(std::string_view format) {
  return detail::kind_of(format);
}
VALUEIO_API std::int8_t cf(std::string_view format, std::FILE* out);
VALUEIO_API std::int8_t cf(std::string_view format, std::ostream& out);

// nplaces: the fewest decimals, 0 to 9, with which `value`, written with the format text's
// conversion letter (its first of "eEfFgG"; "f" when it has none) and read back, comes back
// within 1e-9 of itself; 10 when none of them does (as for infinities and NaN). A float is
// written and read back in single precision. Writes nothing.
//
//   nplaces(60.0, "lf")  -> 0       nplaces(0.6, "lf")   -> 1
//   nplaces(1.0/3, "lf") -> 9       nplaces(1e-10, "lf") -> 0
//   nplaces(60.0, "le")  -> 0       (6e+01 reads back as 60)
VALUEIO_API int nplaces(double value, std::string_view format);
VALUEIO_API int nplaces(float value, std::string_view format);

// A literal's letter is found by the compiler, and the call goes straight to its answer; a char
// array is read up to its first NUL, as a std::string_view of it is, and never past its end.
template <typename Real, std::size_t N>
requires(std::same_as<Real, double> || std::same_as<Real, float>) VALUEIO_ALWAYS_INLINE
    int nplaces(Real value, const char (&format)[N]) {
  const std::string_view whole(format, N);
  return exported::nplaces_of(value, detail::conversion_letter(whole.substr(0, whole.find('\0'))));
}

// format_text: the format text of a call for a variable of type T. Made from a string literal,
// it is parsed and checked by the compiler; made from a std::string, a std::string_view or a
// runtime_text, it is parsed and checked when the call runs; made from a parsed_format, it is
// the text that was checked.
template <Value T>
class format_text {
 public:
  template <std::size_t N>
  consteval format_text(const char (&literal)[N])  // NOLINT: a literal converts implicitly
      : description_(detail::parse(std::string_view(literal, until_nul(literal)))), checked_(true) {
    detail::refuse_at_compile_time<T>(description_);
  }
  format_text(std::string_view text) : text_(text) {}    // NOLINT
  format_text(const std::string& text) : text_(text) {}  // NOLINT
  format_text(runtime_text text) : text_(text.text) {}   // NOLINT
  // A pointer to a text is no literal, and not known to be one that outlives the call: refused
  // with what to write in its place. (A literal, an array, never comes here.)
  template <detail::CharPointer Pointer>
  format_text(Pointer&&) {  // NOLINT
    static_assert(sizeof(Pointer) == 0,
                  "valueio: a format text given as a char pointer is known only at run time: wrap "
                  "it in valueio::runtime(text), or pass a std::string_view, and it is checked "
                  "when the call runs");
  }
  // A text checked already: used as a literal when it fits, as a run-time text when not. The
  // description is copied, so that this object (and a shown value that holds it) outlives the
  // parsed_format it came from.
  format_text(const parsed_format<T>& checked)  // NOLINT
      : description_(checked.parsed()), text_(checked.text()), checked_(bool(checked)) {}

  // The description of a literal or of a parsed_format that fits; null for a text still to be
  // parsed and checked when the call runs.
  const detail::ParsedFormat* parsed() const { return checked_ ? &description_ : nullptr; }
  std::string_view text() const { return text_; }
  exported::FormatRef ref() const { return {parsed(), text_}; }

 private:
  template <std::size_t N>
  static consteval std::size_t until_nul(const char (&literal)[N]) {
    std::size_t n = 0;
    while (n < N && literal[n] != '\0') ++n;
    return n;
  }

  detail::ParsedFormat description_{};
  std::string_view text_;
  bool checked_ = false;  // the description is a literal's, or a parsed_format's that fits
};

// ---------------------------------------------------------------------------------------------
// The misuse names: why a format text cannot show a value, and the compiler's words for a
// value of a type the library does not take.
//
// format_error (in <valueio/detail/format.h>, with the parser that finds it) is none or one of
// the names the compiler gives the same misuse in a literal: format_text_has_no_value_kind,
// kind_<n>_wants_a_<type>_variable, format_text_has_no_conversion,
// format_text_has_more_than_one_conversion, conversions_n_and_p_are_refused,
// star_and_dollar_fields_are_refused, conversion_is_not_one_printf_writes,
// width_or_precision_has_more_than_four_digits, conversion_letter_cannot_show_the_value_type,
// length_does_not_fit_the_conversion_letter.
// ---------------------------------------------------------------------------------------------

// The name of a format_error: "none", or the name of the compiler's error for that misuse.
constexpr std::string_view to_string(format_error error) {
  switch (error) {
#define VALUEIO_NAME(name) \
  case format_error::name: \
    return #name;
    VALUEIO_FORMAT_ERRORS(VALUEIO_NAME)
#undef VALUEIO_NAME
    case format_error::none:
      break;
  }
  return "none";
}

// A value of a type the library does not take is refused with the types it takes, by an
// overload chosen only for such a value, which never compiles:
//
//   vpr("n", 5L, "ld")   does not compile: "valueio takes a value of these types only: char, ..."
namespace detail {
template <typename T>
[[noreturn]] void refuse_value_type() {
  static_assert(kIsValueType<T>,
                "valueio takes a value of these types only: char, std::int16_t, std::uint16_t, "
                "std::int32_t, std::uint32_t, float, double and std::string; convert the value "
                "to the one its format text names (\"ld\": std::int32_t, \"lf\": double)");
}
}  // namespace detail

template <typename T, typename Text, typename... Out>
requires(!Value<T>) [[noreturn]] void vpr(std::string_view, const T&, const Text&, Out&&...) {
  detail::refuse_value_type<T>();
}
template <typename T, typename Text>
requires(!Value<T>) [[noreturn]] std::string format(const T&, const Text&) {
  detail::refuse_value_type<T>();
}
template <typename T, typename Text>
requires(!Value<T>) [[noreturn]] std::string format(std::string_view, const T&, const Text&) {
  detail::refuse_value_type<T>();
}
template <typename Out, typename T, typename Text>
requires(std::output_iterator<Out, const char&> && !Value<T>) [[noreturn]] Out
    format_to(Out, const T&, const Text&) {
  detail::refuse_value_type<T>();
}
template <typename Out, typename T, typename Text>
requires(std::output_iterator<Out, const char&> && !Value<T>)
    [[noreturn]] format_to_n_result<Out> format_to_n(Out, std::iter_difference_t<Out>, const T&,
                                                     const Text&) {
  detail::refuse_value_type<T>();
}
template <typename T, typename Text>
requires(!Value<T>) [[noreturn]] std::size_t formatted_size(const T&, const Text&) {
  detail::refuse_value_type<T>();
}
template <typename T, typename Text>
requires(!Value<std::remove_cvref_t<T> >) [[noreturn]] void shown(const T&, const Text&) {
  detail::refuse_value_type<std::remove_cvref_t<T> >();
}
template <typename T, typename... Rest>
requires(!Value<std::remove_cv_t<T> >) [[noreturn]] void vin(std::string_view, T&, Rest&&...) {
  detail::refuse_value_type<T>();
}
template <typename T, typename Text, typename... Unit>
requires(!Value<std::remove_cv_t<T> >) [[noreturn]] std::from_chars_result
    scan(std::string_view, T&, const Text&, const Unit&...) {
  detail::refuse_value_type<T>();
}

}  // namespace v3
}  // namespace valueio

#endif  // C++20
#endif  // VALUEIO_VALUEIO_H_
