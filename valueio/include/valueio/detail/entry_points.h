// The entry points compiled into the library, and what the header does before it calls them:
// the literal fast path (a short text made on the stack and written whole) and the one choice
// between it and the long way through a destination. Include <valueio/valueio.h>, not this
// header; nothing here is part of the library's contract.
//
// A literal text goes straight to the entry point of its value's type and shape with the
// compiler's description; a run-time text to the one that parses and checks it. Each writes into
// a destination, whatever it is, and leaves it to its maker to finish.
#ifndef VALUEIO_DETAIL_ENTRY_POINTS_H_
#define VALUEIO_DETAIL_ENTRY_POINTS_H_

#include <valueio/detail/config.h>
#include <valueio/detail/destination.h>
#include <valueio/detail/format.h>

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>

namespace valueio {
inline namespace v3 {

class line_source;

namespace detail {
// The format text's first of "eEfFgG", as parse() finds it, without parsing the rest: "f" when
// it has none.
constexpr Letter conversion_letter(std::string_view format) {
  for (const char c : format) {
    switch (c) {
      case 'e':
        return Letter::e;
      case 'E':
        return Letter::E;
      case 'f':
        return Letter::f;
      case 'F':
        return Letter::F;
      case 'g':
        return Letter::g;
      case 'G':
        return Letter::G;
      default:
        break;
    }
  }
  return Letter::f;
}
}  // namespace detail

namespace exported {

// nplaces with the format text's letter found: where a literal's call goes.
VALUEIO_API int nplaces_of(double value, detail::Letter letter);
VALUEIO_API int nplaces_of(float value, detail::Letter letter);

// The entry points of literal texts, each of its value's type or of its text's shape: each
// writes its text into the destination and leaves it unfinished, as its maker finishes it.
VALUEIO_API void show(std::string_view label, double value, const detail::ParsedFormat& format,
                      destination& out);
VALUEIO_API void show(std::string_view label, float value, const detail::ParsedFormat& format,
                      destination& out);
VALUEIO_API void show(std::string_view label, Integer value, const detail::ParsedFormat& format,
                      destination& out);
VALUEIO_API void show(std::string_view label, char value, const detail::ParsedFormat& format,
                      destination& out);
VALUEIO_API void show(std::string_view label, const std::string& value,
                      const detail::ParsedFormat& format, destination& out);
// A bare real text ("lf", "le deg"): the library supplies the conversion and its decimals.
VALUEIO_API void show_bare(std::string_view label, double value, const detail::ParsedFormat& format,
                           destination& out);
VALUEIO_API void show_bare(std::string_view label, float value, const detail::ParsedFormat& format,
                           destination& out);
// An integer in decimal digits grouped in threes, and nothing around it ("ld", "d", "lu"): the
// commonest integer text, which the header sends here from its description alone.
VALUEIO_API void show_grouped(std::string_view label, std::int64_t value, destination& out);
// "label = " (when the label is not empty) and a real to `decimals` places as "%.*lf" writes
// it, grouped: the header adds the literal text that follows ("%.3lf in").
VALUEIO_API void show_fixed(std::string_view label, double value, int decimals, destination& out);
// "label = " (when the label is not empty) and a double with the fewest decimals that
// reproduce it, grouped, or with `engineering` in engineering notation: a bare "lf" or "le"
// text's conversion, the header adding what follows the letter ("lf in").
VALUEIO_API void show_fewest(std::string_view label, double value, bool engineering,
                             destination& out);
// A run-time text, parsed and checked now.
VALUEIO_API void show(std::string_view label, ValueRef value, std::string_view format,
                      destination& out);

// The same three conversions' texts made where the caller keeps them, with no destination
// between: each makes its text to end at `end`, writing only within the kShortText bytes
// before it, and returns where the text starts, or null where the value takes the entry point
// above (more decimals, digits that do not fit 64 bits, an infinity or NaN).
inline constexpr std::size_t kShortText = 32;
VALUEIO_API char* grouped_text(std::int64_t value, char* end);
VALUEIO_API char* fixed_text(double value, int decimals, char* end);
VALUEIO_API char* fewest_text(double value, char* end);       // "lf"
VALUEIO_API char* engineering_text(double value, char* end);  // "le"

// Room for a short text and the literal text that follows its conversion.
inline constexpr std::size_t kShortTail = 16;
inline constexpr std::size_t kShortRoom = kShortText + kShortTail;

VALUEIO_API void ask(std::string_view label, VariableRef value, FormatRef format,
                     double default_value, std::string_view unit, std::FILE* in, std::FILE* out);
VALUEIO_API void ask(std::string_view label, VariableRef value, FormatRef format,
                     double default_value, std::string_view unit, std::istream& in,
                     std::ostream& out);
VALUEIO_API void ask(std::string_view label, VariableRef value, FormatRef format,
                     double default_value, std::string_view unit, line_source& source);
VALUEIO_API std::from_chars_result scan(std::string_view text, VariableRef value, FormatRef format);
VALUEIO_API std::from_chars_result scan(std::string_view text, VariableRef value, FormatRef format,
                                        std::string_view unit);
// A real with a literal text, or a checked one that fits: the text says nothing that its type
// does not, so that its description is not needed.
VALUEIO_API std::from_chars_result scan_real(std::string_view text, double& value);
VALUEIO_API std::from_chars_result scan_real(std::string_view text, float& value);

// Whether a literal's text takes the short way: a text of one of those three shapes, with no
// label and at most kShortTail characters after the conversion. The literal's description is
// known to the compiler here, so the test costs nothing.
template <typename T>
VALUEIO_ALWAYS_INLINE bool has_short_text(std::string_view label,
                                          const detail::ParsedFormat* parsed) {
  if (parsed == nullptr || !label.empty()) return false;
  if constexpr (std::floating_point<T>) {
    return ((std::same_as<T, double> && detail::is_bare_fewest(*parsed)) ||
            detail::is_plain_fixed(*parsed)) &&
           parsed->after.size() + (parsed->line_end ? 1 : 0) <= kShortTail;
  } else if constexpr (std::integral<T> && !std::same_as<T, char>) {
    return detail::is_plain_grouped_integer(*parsed);
  } else {
    return false;
  }
}

// An integer's short text is never long.
template <typename T>
inline constexpr bool kAlwaysShort = std::integral<T> && !std::same_as<T, char>;

// `size` characters of a short text, 1 to kMost, in at most two moves of a fixed size each,
// overlapping in the middle, and never a byte past `size`: a call to memcpy costs more than the
// whole of a short text.
template <std::size_t kMost = kShortRoom>
VALUEIO_ALWAYS_INLINE void copy_short_text(char* to, const char* from, std::size_t size) {
  static_assert(kMost <= 64);
  const auto two_moves = [&]<std::size_t kMove>() {
    std::char_traits<char>::copy(to, from, kMove);
    std::char_traits<char>::copy(to + size - kMove, from + size - kMove, kMove);
  };
  if (kMost > 32 && size >= 32) {
    two_moves.template operator()<32>();
  } else if (size >= 16) {
    two_moves.template operator()<16>();
  } else if (size >= 8) {
    two_moves.template operator()<8>();
  } else if (size >= 4) {
    two_moves.template operator()<4>();
  } else {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  }
}

// Such a literal's whole text made to end at `end`, with kShortRoom bytes before it: the
// conversion's text, then the literal text after it, copied in a few moves. Returns where it
// starts, or null where the value takes the long way (never for an integer).
template <typename T>
VALUEIO_ALWAYS_INLINE char* short_text(const T& value, const detail::ParsedFormat& parsed,
                                       char* end) {
  if constexpr (std::floating_point<T>) {
    char* number_end = end - parsed.after.size() - (parsed.line_end ? 1 : 0);
    std::char_traits<char>::copy(number_end, parsed.after.data(), parsed.after.size());
    if (parsed.line_end) end[-1] = '\n';
    if (parsed.bare) {  // the fewest decimals, or else a "%" text's fixed decimals
      return detail::real_way(parsed) == detail::RealWay::engineering
                 ? engineering_text(static_cast<double>(value), number_end)
                 : fewest_text(static_cast<double>(value), number_end);
    }
    return fixed_text(static_cast<double>(value),
                      parsed.precision == detail::kNoField ? 6 : parsed.precision, number_end);
  } else if constexpr (std::integral<T> && !std::same_as<T, char>) {
    if (detail::is_signed_letter(parsed.letter)) {
      return grouped_text(static_cast<std::make_signed_t<T> >(value), end);
    }
    return grouped_text(static_cast<std::make_unsigned_t<T> >(value), end);
  } else {
    return nullptr;  // never reached: no short shape
  }
}

// The long way of a real's short-shaped literal, into a destination, by the entry point of its
// shape: apart, so that a literal's call sets none of it up. `decimals` is -1 for the fewest,
// in fixed notation or, with `engineering`, in engineering notation.
VALUEIO_NOINLINE inline void show_real_the_long_way(double value, int decimals, bool engineering,
                                                    std::string_view after, bool line_end,
                                                    destination& out) {
  if (decimals < 0) {
    show_fewest("", value, engineering, out);
  } else {
    show_fixed("", value, decimals, out);
  }
  if (!after.empty()) out.put(after);
  if (line_end) out.put('\n');
}
// A value's text into any destination, unfinished: a literal to the entry point of its type
// and shape, a run-time text to the one that checks it.
template <typename T>
VALUEIO_ALWAYS_INLINE void show_value(std::string_view label, const T& value, FormatRef format,
                                      destination& out) {
  if (const detail::ParsedFormat* parsed = format.parsed) {
    if constexpr (std::floating_point<T>) {
      // Either short path's literal text is known to the compiler too: copied in a few moves,
      // here.
      if (std::same_as<T, double> && detail::is_bare_fewest(*parsed)) {
        show_fewest(label, static_cast<double>(value),
                    detail::real_way(*parsed) == detail::RealWay::engineering, out);
      } else if (parsed->bare) {
        return show_bare(label, value, *parsed, out);
      } else if (detail::is_plain_fixed(*parsed)) {
        show_fixed(label, static_cast<double>(value),
                   parsed->precision == detail::kNoField ? 6 : parsed->precision, out);
      } else {
        return show(label, argument(value), *parsed, out);
      }
      if (!parsed->after.empty()) out.put(parsed->after);
      if (parsed->line_end) out.put('\n');
      return;
    } else if constexpr (std::integral<T> && !std::same_as<T, char>) {
      // A literal's description is known to the compiler here: this test costs nothing, and
      // the value goes on as the conversion reads its bits.
      if (detail::is_plain_grouped_integer(*parsed)) {
        if (detail::is_signed_letter(parsed->letter)) {
          return show_grouped(label, static_cast<std::make_signed_t<T> >(value), out);
        }
        return show_grouped(label, static_cast<std::make_unsigned_t<T> >(value), out);
      }
    }
    return show(label, argument(value), *parsed, out);
  }
  show(label, ValueRef{&value, detail::kTypeIndex<T>}, format.text, out);
}

// The one choice between a literal's short text and the long way, for every call that shows a
// value. Where the literal has a short shape and the value a short text, `short_way(text, size)`
// is given the whole text, made on the stack; otherwise `long_way(show)` is given `show`, which
// writes the text into a destination that long_way makes and then finishes.
template <typename T, typename Short, typename Long>
VALUEIO_ALWAYS_INLINE decltype(auto) with_shown_text(std::string_view label, const T& value,
                                                     FormatRef format, Short&& short_way,
                                                     Long&& long_way) {
  if (has_short_text<T>(label, format.parsed)) {
    char text[kShortRoom];
    const char* start = short_text(value, *format.parsed, text + kShortRoom);
    if (kAlwaysShort<T> || start != nullptr) {
      return short_way(start, static_cast<std::size_t>(text + kShortRoom - start));
    }
    if constexpr (std::floating_point<T>) {
      // A bare text's fewest decimals (-1), or a "%" text's fixed decimals. What `show` holds is
      // the description's few fields, so that the description itself is never set up in memory.
      const detail::ParsedFormat& parsed = *format.parsed;
      const int decimals = parsed.bare                            ? -1
                           : parsed.precision == detail::kNoField ? 6
                                                                  : parsed.precision;
      return long_way([real = static_cast<double>(value), decimals,
                       engineering = detail::real_way(parsed) == detail::RealWay::engineering,
                       after = parsed.after,
                       line_end = parsed.line_end](destination& out) VALUEIO_INLINE_LAMBDA {
        show_real_the_long_way(real, decimals, engineering, after, line_end, out);
      });
    }
  }
  return long_way([&](destination& out)
                      VALUEIO_INLINE_LAMBDA { show_value(label, value, format, out); });
}

// The size of the shown text, written nowhere.
template <typename T>
std::size_t count(std::string_view label, const T& value, FormatRef format) {
  return with_shown_text(
      label, value, format,
      [](const char*, std::size_t size) VALUEIO_INLINE_LAMBDA { return size; },
      [](auto show) VALUEIO_INLINE_LAMBDA {
        memory_destination nowhere(nullptr, 0);
        show(nowhere);
        nowhere.finish();
        return nowhere.total();
      });
}

// The shown text into a std::string: made on the stack, then copied once; a longer one is
// made again into a string of its exact size.
template <typename T>
std::string to_string(std::string_view label, const T& value, FormatRef format) {
  return with_shown_text(
      label, value, format,
      [](const char* text, std::size_t size)
          VALUEIO_INLINE_LAMBDA { return std::string(text, size); },
      [](auto show) VALUEIO_INLINE_LAMBDA {
        char text[256];
        memory_destination first(text, sizeof text);
        show(first);
        first.finish();
        const std::size_t size = first.total();
        if (size <= sizeof text) return std::string(text, size);
        std::string whole(size, '\0');
        memory_destination again(whole.data(), size);
        show(again);
        again.finish();
        return whole;
      });
}
}  // namespace exported
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_DETAIL_ENTRY_POINTS_H_
