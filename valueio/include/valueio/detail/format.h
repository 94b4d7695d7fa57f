// The parser of format texts and the list of value types: what <valueio/valueio.h> builds on.
// Include <valueio/valueio.h>, not this header; nothing here is part of the library's contract.
//
// A format text is read once, by parse(), into a ParsedFormat. The compiler runs it for every
// string literal handed to vpr or vin; the library runs it for texts known only at run time.
// Besides it, only cf's kind_of (which parse calls) and nplaces' conversion_letter
// (detail/entry_points.h), which finds a literal's letter without parsing the rest, look at the
// characters of a format text.
#ifndef VALUEIO_DETAIL_FORMAT_H_
#define VALUEIO_DETAIL_FORMAT_H_

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// The names of the ways a format text can fail to show a value: the compiler's errors for a
// literal, and valueio::format_error for a text checked at run time. The one list of why: the
// parser keeps a conversion's own fault by these names too.
#define VALUEIO_FORMAT_ERRORS(X)                  \
  X(format_text_has_no_value_kind)                \
  X(kind_0_wants_a_char_variable)                 \
  X(kind_1_wants_a_std_string_variable)           \
  X(kind_2_wants_a_std_int16_t_variable)          \
  X(kind_3_wants_a_std_uint16_t_variable)         \
  X(kind_4_wants_a_std_int16_t_variable)          \
  X(kind_5_wants_a_std_uint16_t_variable)         \
  X(kind_6_wants_a_std_int32_t_variable)          \
  X(kind_7_wants_a_std_uint32_t_variable)         \
  X(kind_8_wants_a_float_variable)                \
  X(kind_9_wants_a_double_variable)               \
  X(format_text_has_no_conversion)                \
  X(format_text_has_more_than_one_conversion)     \
  X(conversions_n_and_p_are_refused)              \
  X(star_and_dollar_fields_are_refused)           \
  X(conversion_is_not_one_printf_writes)          \
  X(width_or_precision_has_more_than_four_digits) \
  X(conversion_letter_cannot_show_the_value_type) \
  X(length_does_not_fit_the_conversion_letter)

namespace valueio {
inline namespace v3 {

#define VALUEIO_ENUMERATOR(name) name,
enum class format_error : std::uint8_t { none, VALUEIO_FORMAT_ERRORS(VALUEIO_ENUMERATOR) };
#undef VALUEIO_ENUMERATOR

}  // namespace v3
}  // namespace valueio

namespace valueio {
inline namespace v3 {
namespace detail {

// ---------------------------------------------------------------------------------------------
// The value types, each with the kinds it holds. The Value concept, the type check, the
// dispatch of run-time texts and the fuzzers' choice follow from this one list; a new type
// also wants its refusal in refuse_at_compile_time and, through exported::argument, an entry
// point in the library for its literals.
// ---------------------------------------------------------------------------------------------

template <typename T, int... Kinds>
struct ValueType {
  using type = T;
  static constexpr bool holds(int kind) { return ((kind == Kinds) || ...); }
};

template <typename... Entries>
struct ValueTypeList {
  static constexpr std::size_t size = sizeof...(Entries);
};

using ValueTypes =
    ValueTypeList<ValueType<char, 0>, ValueType<std::string, 1>, ValueType<std::int16_t, 2, 4>,
                  ValueType<std::uint16_t, 3, 5>, ValueType<std::int32_t, 6>,
                  ValueType<std::uint32_t, 7>, ValueType<float, 8>, ValueType<double, 9>>;

template <typename T, typename List>
struct TypeIndex;
template <typename T, typename... Entries>
struct TypeIndex<T, ValueTypeList<Entries...>> {
  static constexpr std::size_t find() {
    std::size_t index = 0;
    const bool found = ((std::same_as<T, typename Entries::type> ? true : (++index, false)) || ...);
    return found ? index : sizeof...(Entries);
  }
  static constexpr std::size_t value = find();
};

template <typename T>
inline constexpr std::size_t kTypeIndex = TypeIndex<T, ValueTypes>::value;

template <typename T>
inline constexpr bool kIsValueType = kTypeIndex<T> < ValueTypes::size;

// A pointer to char, const or not: a format text that is no literal, refused where a format text
// is taken, with what to write instead.
template <typename P>
concept CharPointer = std::is_pointer_v<std::remove_cvref_t<P>> && std::same_as <
                      std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<P>>>,
char > ;

template <typename T, typename List>
struct HoldsKind;
template <typename T, typename... Entries>
struct HoldsKind<T, ValueTypeList<Entries...>> {
  static constexpr bool check(int kind) {
    return ((std::same_as<T, typename Entries::type> && Entries::holds(kind)) || ...);
  }
};

// Whether a variable of type T holds a value of `kind`.
template <typename T>
constexpr bool holds_kind(int kind) {
  return HoldsKind<T, ValueTypes>::check(kind);
}

// Calls f.template operator()<T>() for the index-th type of the list (none past its end).
template <typename F, typename... Entries>
constexpr void with_type_at(std::size_t index, F&& f, ValueTypeList<Entries...>) {
  std::size_t at = 0;
  (void)((at++ == index ? (f.template operator()<typename Entries::type>(), true) : false) || ...);
}
template <typename F>
constexpr void with_value_type(std::size_t index, F&& f) {
  with_type_at(index, std::forward<F>(f), ValueTypes{});
}

// ---------------------------------------------------------------------------------------------
// The description of a format text.
// ---------------------------------------------------------------------------------------------

enum class Letter : std::uint8_t { none, c, s, d, i, o, u, x, X, e, E, f, F, g, G, a, A };
enum class Length : std::uint8_t { none, hh, h, l, ll, L };

// printf's flags: the flag at index n of kFlags is bit n of ParsedFormat::flags.
inline constexpr std::string_view kFlags = "-+ #0'";
constexpr std::uint8_t flag_bit(char flag) {
  return static_cast<std::uint8_t>(1U << kFlags.find(flag));
}

inline constexpr std::int16_t kNoField = -1;
inline constexpr std::size_t kMaxFieldDigits = 4;

struct ParsedFormat {
  std::int8_t kind = -1;  // cf's answer
  bool bare = true;       // no "%": the library supplies it, and the decimals of a real
  Letter letter = Letter::none;
  Length length = Length::none;
  std::uint8_t flags = 0;
  std::int16_t width = kNoField;
  std::int16_t precision = kNoField;
  std::string_view before;  // literal text before the conversion, where "%%" stands for "%"
  std::string_view after;   // literal text after it; of a bare text, its trailing text
  Letter real_letter = Letter::none;  // the first of "eEfFgG": the letter nplaces writes with
  bool line_feed = false;             // the text holds a line feed
  bool line_end = false;              // ... and the literal text shown does not: a line end follows
  bool exponent = false;              // the text holds an "e" or "E"
  // Why the text has no conversion the library writes, whatever the value's type: none, or
  // format_text_has_no_conversion ("%% done"), format_text_has_more_than_one_conversion,
  // conversions_n_and_p_are_refused, star_and_dollar_fields_are_refused ("*", "$"),
  // conversion_is_not_one_printf_writes (a letter or length not in the table, a "%" at the
  // end) or width_or_precision_has_more_than_four_digits.
  format_error fault = format_error::none;
  bool literal = false;  // there is literal text or a line end to write around the value
  bool escaped = false;  // ... and the literal text holds a "%%", written as "%"
  // Always 0: it fills the last word, so that a literal's description is set up in whole words.
  std::uint8_t unused = 0;

  constexpr bool has(char flag) const { return (flags & flag_bit(flag)) != 0; }
};

// The letters in the order of Letter, after none.
inline constexpr std::string_view kLetters = "csdiouxXeEfFgGaA";

constexpr Letter letter_of(char c) {
  const std::size_t at = kLetters.find(c);
  return at == std::string_view::npos ? Letter::none : static_cast<Letter>(at + 1);
}

constexpr char char_of(Letter letter) {
  return letter == Letter::none ? '\0' : kLetters[static_cast<std::size_t>(letter) - 1];
}

constexpr bool is_integer_letter(Letter l) {
  return l == Letter::d || l == Letter::i || l == Letter::o || l == Letter::u || l == Letter::x ||
         l == Letter::X;
}
constexpr bool is_signed_letter(Letter l) {
  return l == Letter::d || l == Letter::i;
}
constexpr bool is_real_letter(Letter l) {
  return l >= Letter::e && l <= Letter::A;
}
// Hexadecimal results are not numbers in thousands.
constexpr bool is_hex_letter(Letter l) {
  return l == Letter::x || l == Letter::X || l == Letter::a || l == Letter::A;
}

constexpr bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// A width or precision at text[i]; kNoField when there are no digits, and a fault when there
// are too many to pass on.
constexpr std::int16_t take_field(std::string_view text, std::size_t& i, format_error& fault) {
  const std::size_t start = i;
  int value = 0;
  while (i < text.size() && is_digit(text[i])) {
    if (i - start < kMaxFieldDigits) value = value * 10 + (text[i] - '0');
    ++i;
  }
  if (i - start > kMaxFieldDigits)
    fault = format_error::width_or_precision_has_more_than_four_digits;
  return i == start ? kNoField : static_cast<std::int16_t>(value);
}

constexpr Length take_length(std::string_view text, std::size_t& i) {
  const std::string_view rest = text.substr(i);
  if (rest.starts_with("hh")) return i += 2, Length::hh;
  if (rest.starts_with("ll")) return i += 2, Length::ll;
  if (rest.starts_with("h")) return i += 1, Length::h;
  if (rest.starts_with("l")) return i += 1, Length::l;
  if (rest.starts_with("L")) return i += 1, Length::L;
  return Length::none;
}

// The conversion whose flags start at text[i] (just past its "%"); returns where it ends.
constexpr std::size_t take_conversion(std::string_view text, std::size_t i, ParsedFormat& parsed) {
  format_error fault = format_error::none;
  for (std::size_t flag; i < text.size() && (flag = kFlags.find(text[i])) != kFlags.npos; ++i) {
    parsed.flags = static_cast<std::uint8_t>(parsed.flags | flag_bit(kFlags[flag]));
  }
  parsed.width = take_field(text, i, fault);
  if (i < text.size() && text[i] == '.') {
    ++i;
    parsed.precision = take_field(text, i, fault);
    if (parsed.precision == kNoField) parsed.precision = 0;
  }
  parsed.length = take_length(text, i);
  const char c = i < text.size() ? text[i] : '\0';
  parsed.letter = letter_of(c);
  if (c == '*' || c == '$') {
    fault = format_error::star_and_dollar_fields_are_refused;
  } else if (c == 'n' || c == 'p') {
    fault = format_error::conversions_n_and_p_are_refused;
  } else if (parsed.letter == Letter::none && fault == format_error::none) {
    fault = format_error::conversion_is_not_one_printf_writes;
  }
  if (parsed.fault == format_error::none) parsed.fault = fault;
  return i < text.size() ? i + 1 : i;
}

// cf's rules, each later one overriding an earlier one.
constexpr std::int8_t kind_of(std::string_view text) {
  auto has = [text](std::string_view letters) {
    return text.find_first_of(letters) != std::string_view::npos;
  };
  if (has("c")) return 0;
  if (has("s")) return 1;
  int kind = -1;
  if (has("di")) kind = 4;
  if (has("u")) kind = 5;
  if (has("eEfFgG")) kind = 8;
  if (has("h")) kind -= 2;
  if (has("lL")) kind += kind == 8 ? 1 : 2;
  return static_cast<std::int8_t>(kind);
}

constexpr bool holds_char(std::string_view text, char c) {
  return text.find(c) != std::string_view::npos;
}

// The one reading of a format text.
constexpr ParsedFormat parse(std::string_view text) {
  ParsedFormat parsed;
  parsed.kind = kind_of(text);
  parsed.line_feed = holds_char(text, '\n');
  parsed.exponent = text.find_first_of("eE") != std::string_view::npos;
  const std::size_t real_at = text.find_first_of("eEfFgG");
  if (real_at != std::string_view::npos) parsed.real_letter = letter_of(text[real_at]);
  parsed.bare = !holds_char(text, '%');

  if (parsed.bare && (parsed.kind == 8 || parsed.kind == 9)) {
    // The letter and what trails it; what stands before the letter is not used.
    parsed.letter = parsed.real_letter;
    parsed.after = text.substr(real_at + 1);
  } else if (parsed.bare) {
    // The text is a conversion without its "%".
    const std::size_t end = take_conversion(text, 0, parsed);
    parsed.after = text.substr(end);
    // "Ld" counts as a long integer for cf, and reads and shows as one.
    if (parsed.length == Length::L && is_integer_letter(parsed.letter)) parsed.length = Length::l;
  } else {
    std::size_t start = std::string_view::npos;
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '%') continue;
      if (i + 1 < text.size() && text[i + 1] == '%') {
        parsed.escaped = true;
        ++i;
        continue;
      }
      if (start != std::string_view::npos) {
        if (parsed.fault == format_error::none) {
          parsed.fault = format_error::format_text_has_more_than_one_conversion;
        }
        break;
      }
      start = i;
      end = take_conversion(text, i + 1, parsed);
      i = end - 1;
    }
    if (start == std::string_view::npos) {
      parsed.fault = format_error::format_text_has_no_conversion;
    } else {
      parsed.before = text.substr(0, start);
      parsed.after = text.substr(end);
    }
  }
  parsed.line_end =
      parsed.line_feed && !holds_char(parsed.before, '\n') && !holds_char(parsed.after, '\n');
  parsed.literal = parsed.before.size() + parsed.after.size() != 0 || parsed.line_end;
  return parsed;
}

// An integer text of a kind that groups thousands (no "h", so no narrowing) in decimal, with no
// flag, field, precision or literal text: "ld", "d", "lu", "%ld".
constexpr bool is_plain_grouped_integer(const ParsedFormat& parsed) {
  return parsed.kind >= 4 && parsed.kind <= 7 && parsed.flags == 0 && parsed.width == kNoField &&
         parsed.precision == kNoField && !parsed.literal &&
         (is_signed_letter(parsed.letter) || parsed.letter == Letter::u);
}

// A real text "%.3lf", "%lf", with no flag or field, no "e" anywhere, and no literal text before
// the conversion nor a "%%" after it: "%.3lf in".
constexpr bool is_plain_fixed(const ParsedFormat& parsed) {
  return !parsed.bare && parsed.letter == Letter::f && parsed.flags == 0 &&
         parsed.width == kNoField && !parsed.exponent && parsed.before.empty() && !parsed.escaped;
}

// How a real's text is made: the one choice that the header's literal paths and the library's
// conversion of any text both follow. A text that holds an "e" anywhere, trailing text included,
// is in engineering notation; a bare "f" or "F" has the fewest decimals that reproduce the value,
// in fixed notation; any other text is its conversion with its precision (a bare one's with the
// decimals nplaces chooses). `bare` is the text's own (parsed.bare), passed where it is known.
enum class RealWay : std::uint8_t { engineering, fewest_fixed, conversion };
constexpr RealWay real_way(const ParsedFormat& parsed, bool bare) {
  if (parsed.exponent) return RealWay::engineering;
  if (bare && (parsed.letter == Letter::f || parsed.letter == Letter::F)) {
    return RealWay::fewest_fixed;
  }
  return RealWay::conversion;
}
constexpr RealWay real_way(const ParsedFormat& parsed) {
  return real_way(parsed, parsed.bare);
}

// A bare real text of the fewest decimals in fixed notation ("lf", "lf in") or in engineering
// notation ("le", "lf deg"), whose infinities are written in lower case: a letter of "efg".
// (A bare text has no "%", so no "%%" and nothing before the conversion.)
constexpr bool is_bare_fewest(const ParsedFormat& parsed) {
  return parsed.bare &&
         (parsed.letter == Letter::f || parsed.letter == Letter::e || parsed.letter == Letter::g) &&
         real_way(parsed) != RealWay::conversion;
}

// ---------------------------------------------------------------------------------------------
// Whether a format text can show a value of type T.
// ---------------------------------------------------------------------------------------------

// Why a format text cannot show a value of type T, by the names of format_error; none when it
// can. The checks in this order: the kind, the type's kinds, then (but for a bare real text,
// whose conversion the library writes) the conversion's own fault, its letter and its length.
template <typename T>
constexpr format_error error_of(const ParsedFormat& parsed) {
  using enum format_error;
  if (parsed.kind < 0) return format_text_has_no_value_kind;
  if (!holds_kind<T>(parsed.kind)) {
    return static_cast<format_error>(static_cast<int>(kind_0_wants_a_char_variable) + parsed.kind);
  }
  if (parsed.bare && std::floating_point<T>) return none;  // the library writes it
  if (parsed.fault != none) return parsed.fault;
  const Letter letter = parsed.letter;
  if constexpr (std::same_as<T, std::string>) {
    if (letter != Letter::s) return conversion_letter_cannot_show_the_value_type;
    if (parsed.length != Length::none) return length_does_not_fit_the_conversion_letter;
  } else if constexpr (std::floating_point<T>) {
    if (!is_real_letter(letter)) return conversion_letter_cannot_show_the_value_type;
    if (parsed.length != Length::none && parsed.length != Length::l && parsed.length != Length::L) {
      return length_does_not_fit_the_conversion_letter;
    }
  } else {
    const bool character = std::same_as<T, char> && letter == Letter::c;
    if (!character && !is_integer_letter(letter)) {
      return conversion_letter_cannot_show_the_value_type;
    }
    // A character takes no length; an integer any but "L" (a bare "Ld" is read as "ld").
    if (character ? parsed.length != Length::none : parsed.length == Length::L) {
      return length_does_not_fit_the_conversion_letter;
    }
  }
  return none;
}

// What the compiler says of a string literal that cannot show the value. Each is a function
// that cannot run at compile time, so the call that reaches one fails to compile and the error
// names it, with the call's line.
namespace refused {
#define VALUEIO_DECLARE(name) void name();
VALUEIO_FORMAT_ERRORS(VALUEIO_DECLARE)
#undef VALUEIO_DECLARE
}  // namespace refused

template <typename T>
consteval void refuse_at_compile_time(const ParsedFormat& parsed) {
  switch (error_of<T>(parsed)) {
#define VALUEIO_REFUSE(name) \
  case format_error::name:   \
    return refused::name();
    VALUEIO_FORMAT_ERRORS(VALUEIO_REFUSE)
#undef VALUEIO_REFUSE
    case format_error::none:
      return;
  }
}

}  // namespace detail
}  // namespace v3
}  // namespace valueio

// What the templates of <valueio/valueio.h> hand to the compiled library.
namespace valueio {
inline namespace v3 {
namespace exported {

// A format text: parsed by the compiler, or to be parsed and checked when it runs.
struct FormatRef {
  const detail::ParsedFormat* parsed;  // null for a text known only at run time
  std::string_view text;               // that text
};

// The caller's variable, with the index of its type in detail::ValueTypes.
struct ValueRef {
  const void* address;
  std::size_t type;
};
struct VariableRef {
  void* address;
  std::size_t type;
};

// An integer variable's bits and width, as the entry points of literal texts take it.
struct Integer {
  std::uint64_t bits;
  int width;
};

// The argument those entry points take for a variable of type T: an integer's bits, or the
// value itself (a string by reference, never copied).
template <typename T>
constexpr decltype(auto) argument(const T& value) {
  if constexpr (std::integral<T> && !std::same_as<T, char>) {
    return Integer{static_cast<std::uint64_t>(value), static_cast<int>(8 * sizeof(T))};
  } else {
    return (value);
  }
}

}  // namespace exported
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_DETAIL_FORMAT_H_
