// valueio in a {fmt} field: a formatter for valueio::shown, for programs that use {fmt}. The
// library itself does not need {fmt}; only a program that includes this header does.
//
// The field sets the whole shown text, commas and any literal text included, as one string:
// fill (any one character, a multi-byte one in UTF-8 too), alignment and width apply (a width
// from an argument too), and nothing else may be given. As with a string, the text is aligned
// left unless the field says otherwise.
//
//   fmt::format("{:>14}", valueio::shown(1234567.5, "%.1lf"))  -> "   1,234,567.5"
//   fmt::format("{:*^9}", valueio::shown(60.0, "lf"))          -> "***60****"
//   fmt::format("{:·<6}", valueio::shown(2.5, "lf"))           -> "2.5···"
//   fmt::format("{:.3}", valueio::shown(2.5, "lf"))            does not compile
#ifndef VALUEIO_FMT_H_
#define VALUEIO_FMT_H_

#include <fmt/format.h>
#include <valueio/valueio.h>

#include <cstddef>
#include <string>

template <typename T>
struct fmt::formatter<valueio::shown_value<T>> : fmt::formatter<fmt::string_view> {
  // [[fill]align][width]: what a field may say of a shown text.
  constexpr auto parse(fmt::format_parse_context& context) {
    auto at = context.begin();
    const auto end = context.end();
    auto is_align = [](char c) { return c == '<' || c == '>' || c == '^'; };
    // A fill is one code point, as many bytes as its first byte says in UTF-8 (a byte that
    // starts none is one), as {fmt} reads a string's fill: this check and {fmt}'s own parse,
    // which sets the field, must agree on where the fill ends.
    auto fill_size = [](char c) -> std::ptrdiff_t {
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 0xf0 && byte < 0xf8) return 4;
      if (byte >= 0xe0 && byte < 0xf0) return 3;
      if (byte >= 0xc0 && byte < 0xe0) return 2;
      return 1;
    };
    if (at != end && *at != '{' && end - at > fill_size(*at) && is_align(at[fill_size(*at)])) {
      at += fill_size(*at) + 1;
    } else if (at != end && is_align(*at)) {
      ++at;
    }
    if (at != end && *at == '{') {
      while (at != end && *at != '}') ++at;
      if (at != end) ++at;
    } else {
      while (at != end && *at >= '0' && *at <= '9') ++at;
    }
    if (at != end && *at != '}') {
      FMT_THROW(fmt::format_error("a shown value's field takes only fill, align and width"));
    }
    return fmt::formatter<fmt::string_view>::parse(context);
  }

  template <typename Context>
  auto format(const valueio::shown_value<T>& shown, Context& context) const {
    char text[256];
    const auto result = valueio::format_to_n(text, sizeof text, shown.value, shown.text);
    if (result.size <= static_cast<std::ptrdiff_t>(sizeof text)) {
      return fmt::formatter<fmt::string_view>::format(
          fmt::string_view(text, static_cast<std::size_t>(result.size)), context);
    }
    const std::string whole = valueio::format(shown.value, shown.text);
    return fmt::formatter<fmt::string_view>::format(fmt::string_view(whole), context);
  }
};

#endif  // VALUEIO_FMT_H_
