/*
 * Lays out converted text with its sign, padding and thousands separators, and passes it to a
 * Writer. write_number adds up the lengths of all parts first, so the padding is known before the
 * first character goes out. Its integer digits are seen through Run, which supplies the
 * surrounding zeros by position, so grouping needs no joined copy of them. write_grouped_integer
 * works straight from a value instead, with no width or flags.
 */
#include "layout.h"

#include <array>

#include "io.h"

namespace valueio::detail {
namespace {

std::size_t field(std::int16_t value) {
  return value == kNoField ? 0 : static_cast<std::size_t>(value);
}

// The run of integer digits: zeros, digits, zeros.
class Run {
 public:
  // Keeps a reference and fixes the size now, so the Number must outlive the run and already hold
  // its final zeros.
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
void write_grouped(const Run& run, Writer& out) {
  const std::size_t size = run.size();
  const std::size_t commas = size == 0 ? 0 : (size - 1) / 3;
  // Seven digits give two commas and first = 1, as in "1,234,567"; the digits after `first` are
  // then always whole groups of three.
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

}  // namespace

// '+' takes precedence over ' ', and '\0' tells write_number to write no sign.
char sign_of(bool negative, const ParsedFormat& parsed) {
  if (negative) return '-';
  if (parsed.has('+')) return '+';
  if (parsed.has(' ')) return ' ';
  return '\0';
}

void write_number(const Number& number, const ParsedFormat& parsed, bool grouped, Writer& out) {
  Number n = number;
  const std::size_t size = (n.sign ? 1 : 0) + n.prefix.size() + n.zeros + n.digits.size() +
                           n.trailing + (n.point ? 1 : 0) + n.fraction_zeros + n.fraction.size() +
                           n.fraction_trailing + n.exponent.size();
  const std::size_t width = field(parsed.width);
  std::size_t pad = width > size ? width - size : 0;
  const bool left = parsed.has('-');
  if (!left && pad > 0) {
    if (parsed.has('0') && n.zero_fill) {
      // The size counts no commas: 1234 in width 8 gains four zeros, and grouped it becomes
      // "00,001,234".
      n.zeros += pad;  // zeros after the sign and prefix: digits, to be grouped as digits
    } else {
      out.fill(' ', pad);
    }
    // Padding on the left is done, so only left-aligned text still has spaces to write at the end.
    pad = 0;
  }
  if (n.sign) out.put(n.sign);
  out.put(n.prefix);
  const Run run(n);
  if (grouped && run.size() > 3) {
    write_grouped(run, out);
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

// Pads with spaces alone; the '0' flag has no effect here.
void write_padded(std::string_view text, const ParsedFormat& parsed, Writer& out) {
  const std::size_t width = field(parsed.width);
  const std::size_t pad = width > text.size() ? width - text.size() : 0;
  if (!parsed.has('-')) out.fill(' ', pad);
  out.put(text);
  if (parsed.has('-')) out.fill(' ', pad);
}

void write_grouped_integer(bool negative, std::uint64_t magnitude, Writer& out) {
  // The digits three at a time, from the right, as "000" to "999".
  static constexpr auto kGroups = [] {
    std::array<char, 3000> groups{};
    for (std::size_t n = 0; n < 1000; ++n) {
      groups[3 * n] = static_cast<char>('0' + n / 100);
      groups[3 * n + 1] = static_cast<char>('0' + n / 10 % 10);
      groups[3 * n + 2] = static_cast<char>('0' + n % 10);
    }
    return groups;
  }();
  char text[28];  // "-18,446,744,073,709,551,615"
  char* at = text + sizeof text;
  for (; magnitude >= 1000; magnitude /= 1000) {
    at -= 3;
    std::copy_n(&kGroups[3 * (magnitude % 1000)], 3, at);
    *--at = ',';
  }
  const std::size_t lead = magnitude >= 100 ? 3 : magnitude >= 10 ? 2 : 1;
  at -= lead;
  // The last group drops its leading zeros: for 1234567, magnitude ends as 1 and lead is 1, so
  // only the final "1" of "001" is copied.
  std::copy_n(&kGroups[3 * magnitude + 3 - lead], lead, at);
  if (negative) *--at = '-';
  out.put(std::string_view(at, static_cast<std::size_t>(text + sizeof text - at)));
}

void write_literal(std::string_view text, Writer& out) {
  for (std::size_t percent; (percent = text.find("%%")) != std::string_view::npos;) {
    // Keeps the first "%" of the pair and skips the second, so "5%% off" becomes "5% off"; a lone
    // "%" passes unchanged.
    out.put(text.substr(0, percent + 1));
    text.remove_prefix(percent + 2);
  }
  out.put(text);
}

// Changes ASCII letters only, in place, whatever the locale.
void to_upper(char* begin, char* end) {
  for (; begin != end; ++begin) {
    if (*begin >= 'a' && *begin <= 'z') *begin = static_cast<char>(*begin - 32);
  }
}

}  // namespace valueio::detail
