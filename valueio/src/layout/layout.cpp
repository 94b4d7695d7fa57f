#include "layout/layout.h"

#include <algorithm>
#include <charconv>

#include "base/digit_text.h"
#include "base/powers_of_ten.h"
#include "io.h"
#include "layout/grouped.h"

namespace valueio {
inline namespace v3 {
namespace detail {
namespace {

std::size_t field(std::int16_t value) {
  return value == kNoField ? 0 : static_cast<std::size_t>(value);
}

// The run of integer digits: zeros, digits, zeros.
class Run {
 public:
  explicit Run(const Number& n) : n_(n), size_(n.zeros + n.digits.size() + n.trailing) {}
  std::size_t size() const { return size_; }
  char at(std::size_t i) const {
    if (i < n_.zeros) return '0';
    i -= n_.zeros;
    return i < n_.digits.size() ? n_.digits[i] : '0';
  }

 private:
  const Number& n_;
  std::size_t size_;
};

// The run with "," before every third digit from its right end.
void write_grouped(const Run& run, exported::destination& out) {
  const std::size_t size = run.size();
  const std::size_t commas = size == 0 ? 0 : (size - 1) / 3;
  const std::size_t first = size - 3 * commas;  // 1 to 3 digits before the first ","
  if (char* to = out.reserve(size + commas)) {
    char* at = to;
    std::size_t i = 0;
    for (; i < first; ++i) *at++ = run.at(i);
    for (; i < size; i += 3) {
      *at++ = ',';
      *at++ = run.at(i);
      *at++ = run.at(i + 1);
      *at++ = run.at(i + 2);
    }
    out.commit(static_cast<std::size_t>(at - to));
    return;
  }
  for (std::size_t i = 0; i < size; ++i) {  // longer than the buffer: a character at a time
    if (i >= first && (i - first) % 3 == 0) out.put(',');
    out.put(run.at(i));
  }
}

// Digits with "," before every third from the right: the common case of a run that is all
// digits, copied three at a time.
void write_grouped(std::string_view digits, exported::destination& out) {
  const std::size_t size = digits.size();
  const std::size_t commas = (size - 1) / 3;
  const std::size_t first = size - 3 * commas;
  char* to = out.reserve(size + commas);
  if (!to) {
    Number whole;
    whole.digits = digits;
    return write_grouped(Run(whole), out);
  }
  const char* from = digits.data();
  char* at = std::copy_n(from, first, to);
  for (const char *end = from + size, *group = from + first; group != end; group += 3) {
    *at++ = ',';
    at = std::copy_n(group, 3, at);
  }
  out.commit(size + commas);
}

// Each count of decimals apart, so that the choice among them is a jump, and each keeps few
// registers.
template <int kDecimals>
VALUEIO_NOINLINE void write_grouped_fixed_apart(bool negative, std::uint64_t n,
                                                exported::destination& out) {
  write_grouped_fixed<kDecimals>(negative, n, out);
}

// Ungrouped, or with more decimals than those.
VALUEIO_NOINLINE void write_fixed_integer_otherwise(bool negative, std::uint64_t n, int decimals,
                                                    bool grouped, exported::destination& out) {
  const std::uint64_t scale = kPowersOfTen[decimals];
  const std::uint64_t integer = n / scale;
  if (grouped) {
    write_grouped_fixed_apart<0>(negative, integer, out);
  } else {
    char text[21];  // "-18446744073709551615"
    char* at = text;
    if (negative) *at++ = '-';
    at = std::to_chars(at, text + sizeof text, integer).ptr;
    out.put(std::string_view(text, static_cast<std::size_t>(at - text)));
  }
  if (decimals == 0) return;
  const auto places = static_cast<std::size_t>(decimals);
  char* to = out.reserve(places + 1);  // at most 20 characters: always room
  to[0] = '.';
  write_digits(n - integer * scale, decimals, to + 1);
  out.commit(places + 1);
}

}  // namespace

char sign_of(bool negative, const ParsedFormat& parsed) {
  if (negative) return '-';
  if (parsed.has('+')) return '+';
  if (parsed.has(' ')) return ' ';
  return '\0';
}

void write_number(const Number& number, const ParsedFormat& parsed, bool grouped,
                  exported::destination& out) {
  Number n = number;
  const std::size_t size = (n.sign ? 1 : 0) + n.prefix.size() + n.zeros + n.digits.size() +
                           n.trailing + (n.point ? 1 : 0) + n.fraction_zeros + n.fraction.size() +
                           n.fraction_trailing + n.exponent.size();
  const std::size_t width = field(parsed.width);
  std::size_t pad = width > size ? width - size : 0;
  const bool left = parsed.has('-');
  if (!left && pad > 0) {
    if (parsed.has('0') && n.zero_fill) {
      n.zeros += pad;  // zeros after the sign and prefix: digits, to be grouped as digits
    } else {
      out.fill(' ', pad);
    }
    pad = 0;
  }
  if (n.sign) out.put(n.sign);
  out.put(n.prefix);
  if (grouped && n.zeros == 0 && n.trailing == 0 && n.digits.size() > 3) {
    write_grouped(n.digits, out);
  } else if (grouped && n.zeros + n.digits.size() + n.trailing > 3) {
    write_grouped(Run(n), out);
  } else {
    out.fill('0', n.zeros);
    out.put(n.digits);
    out.fill('0', n.trailing);
  }
  if (n.point) out.put('.');
  out.fill('0', n.fraction_zeros);
  out.put(n.fraction);
  out.fill('0', n.fraction_trailing);
  out.put(n.exponent);
  out.fill(' ', pad);
}

void write_padded(std::string_view text, const ParsedFormat& parsed, exported::destination& out) {
  const std::size_t width = field(parsed.width);
  const std::size_t pad = width > text.size() ? width - text.size() : 0;
  if (!parsed.has('-')) out.fill(' ', pad);
  out.put(text);
  if (parsed.has('-')) out.fill(' ', pad);
}

void write_grouped_integer(bool negative, std::uint64_t magnitude, exported::destination& out) {
  write_grouped_fixed_apart<0>(negative, magnitude, out);
}

void write_fixed_integer(bool negative, std::uint64_t n, int decimals, bool grouped,
                         exported::destination& out) {
  // Each count of decimals that the fewest decimals and the usual precisions give, with its own
  // division by a constant, reached by one jump (a switch's table of offsets, which a
  // position-independent program need not relocate as it would a table of addresses). A build
  // for size (the page's) takes the one general way instead.
#if !defined(__OPTIMIZE_SIZE__)
  if (grouped) {
    switch (decimals) {
      case 0:
        return write_grouped_fixed_apart<0>(negative, n, out);
      case 1:
        return write_grouped_fixed_apart<1>(negative, n, out);
      case 2:
        return write_grouped_fixed_apart<2>(negative, n, out);
      case 3:
        return write_grouped_fixed_apart<3>(negative, n, out);
      case 4:
        return write_grouped_fixed_apart<4>(negative, n, out);
      case 5:
        return write_grouped_fixed_apart<5>(negative, n, out);
      case 6:
        return write_grouped_fixed_apart<6>(negative, n, out);
      case 7:
        return write_grouped_fixed_apart<7>(negative, n, out);
      case 8:
        return write_grouped_fixed_apart<8>(negative, n, out);
      case 9:
        return write_grouped_fixed_apart<9>(negative, n, out);
      default:
        break;
    }
  }
#endif
  write_fixed_integer_otherwise(negative, n, decimals, grouped, out);
}

char* fixed_integer_before(bool negative, std::uint64_t n, int decimals, char* end) {
#if !defined(__OPTIMIZE_SIZE__)
  switch (decimals) {
    case 0:
      return grouped_fixed_before<0>(negative, n, end);
    case 1:
      return grouped_fixed_before<1>(negative, n, end);
    case 2:
      return grouped_fixed_before<2>(negative, n, end);
    case 3:
      return grouped_fixed_before<3>(negative, n, end);
    case 4:
      return grouped_fixed_before<4>(negative, n, end);
    case 5:
      return grouped_fixed_before<5>(negative, n, end);
    case 6:
      return grouped_fixed_before<6>(negative, n, end);
    case 7:
      return grouped_fixed_before<7>(negative, n, end);
    case 8:
      return grouped_fixed_before<8>(negative, n, end);
    case 9:
      return grouped_fixed_before<9>(negative, n, end);
    default:
      break;
  }
#else
  (void)negative, (void)n, (void)decimals, (void)end;
#endif
  return nullptr;
}

void write_escaped_literal(std::string_view text, exported::destination& out) {
  for (std::size_t percent; (percent = text.find("%%")) != std::string_view::npos;) {
    out.put(text.substr(0, percent + 1));
    text.remove_prefix(percent + 2);
  }
  out.put(text);
}

void to_upper(char* begin, char* end) {
  for (; begin != end; ++begin) {
    if (*begin >= 'a' && *begin <= 'z') *begin = static_cast<char>(*begin - 32);
  }
}

}  // namespace detail
}  // namespace v3
}  // namespace valueio
