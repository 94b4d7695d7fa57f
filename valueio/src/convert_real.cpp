#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "convert.h"
#include "fixed.h"

namespace valueio::detail {
namespace {

constexpr std::size_t kLongestFixed = 330;  // sign, 309 digits, point and exponent to spare

bool is_upper(Letter letter) {
  return letter == Letter::E || letter == Letter::F || letter == Letter::G || letter == Letter::A;
}

std::size_t precision_or(const ParsedFormat& parsed, std::size_t otherwise) {
  return parsed.precision == kNoField ? otherwise : static_cast<std::size_t>(parsed.precision);
}

// Inserts c at `at` in a text that ends at `end`; returns the new end.
char* insert(char* end, char* at, char c) {
  std::memmove(at + 1, at, static_cast<std::size_t>(end - at));
  *at = c;
  return end + 1;
}

// "%g": the shorter of fixed and scientific by printf's rule; with "#", trailing zeros and the
// point stay, which std::to_chars's general form does not keep.
char* general(char* out, char* limit, double magnitude, int precision, bool alternate) {
  if (!alternate) {
    return std::to_chars(out, limit, magnitude, std::chars_format::general, precision).ptr;
  }
  char* end =
      std::to_chars(out, limit, magnitude, std::chars_format::scientific, precision - 1).ptr;
  int exponent = 0;
  const char* e = std::find(out, end, 'e');
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
  if (precision > exponent && exponent >= -4) {
    end = std::to_chars(out, limit, magnitude, std::chars_format::fixed, precision - 1 - exponent)
              .ptr;
    if (std::find(out, end, '.') == end) *end++ = '.';
    return end;
  }
  char* point = std::find(out, end, '.');
  if (point == end) end = insert(end, out + 1, '.');
  return end;
}

// The digits of a finite magnitude as the letter writes them, in lower case.
char* digits(char* out, char* limit, double magnitude, const ParsedFormat& parsed) {
  const bool alternate = parsed.has('#');
  const auto precision = static_cast<int>(precision_or(parsed, 6));
  char* end = out;
  switch (parsed.letter) {
    case Letter::f:
    case Letter::F:
      end = write_fixed(out, limit, magnitude, precision);
      if (alternate && precision == 0) *end++ = '.';
      return end;
    case Letter::e:
    case Letter::E:
      end = std::to_chars(out, limit, magnitude, std::chars_format::scientific, precision).ptr;
      if (alternate && precision == 0) end = insert(end, out + 1, '.');
      return end;
    case Letter::g:
    case Letter::G:
      return general(out, limit, magnitude, std::max(precision, 1), alternate);
    default: {  // "%a": what glibc writes for a double, "0x" and all
      *end++ = '0';
      *end++ = 'x';
      end = parsed.precision == kNoField
                ? std::to_chars(end, limit, magnitude, std::chars_format::hex).ptr
                : std::to_chars(end, limit, magnitude, std::chars_format::hex, precision).ptr;
      if (alternate && std::find(out, end, '.') == end) {
        end = insert(end, std::find(out, end, 'p'), '.');
      }
      return end;
    }
  }
}

}  // namespace

std::size_t real_capacity(const ParsedFormat& parsed) {
  const std::size_t width = parsed.width == kNoField ? 0 : static_cast<std::size_t>(parsed.width);
  return std::max(width, kLongestFixed + precision_or(parsed, 6)) + 8;
}

std::size_t real_text(char* out, double value, const ParsedFormat& parsed) {
  char* limit = out + real_capacity(parsed);
  char* at = out;
  if (std::signbit(value))
    *at++ = '-';
  else if (parsed.has('+'))
    *at++ = '+';
  else if (parsed.has(' '))
    *at++ = ' ';
  const std::size_t sign = static_cast<std::size_t>(at - out);
  const bool finite = std::isfinite(value);
  char* end = finite ? digits(at, limit, std::fabs(value), parsed)
                     : std::copy_n(std::isinf(value) ? "inf" : "nan", 3, at);
  if (is_upper(parsed.letter))
    std::transform(at, end, at, [](char c) { return c >= 'a' ? c - 32 : c; });

  // The field: spaces to its left or right, or zeros after the sign and any "0x".
  auto size = static_cast<std::size_t>(end - out);
  const std::size_t width = parsed.width == kNoField ? 0 : static_cast<std::size_t>(parsed.width);
  if (size >= width) return size;
  const std::size_t pad = width - size;
  if (parsed.has('-')) {
    std::fill_n(end, pad, ' ');
  } else if (parsed.has('0') && finite) {
    const std::size_t zeros_at =
        sign + (parsed.letter == Letter::a || parsed.letter == Letter::A ? 2 : 0);
    std::memmove(out + zeros_at + pad, out + zeros_at, size - zeros_at);
    std::fill_n(out + zeros_at, pad, '0');
  } else {
    std::memmove(out + pad, out, size);
    std::fill_n(out, pad, ' ');
  }
  return width;
}

}  // namespace valueio::detail
