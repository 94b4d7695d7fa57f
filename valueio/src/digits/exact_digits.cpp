// A finite double is m * 2^e exactly, so its decimal expansion is finite: an integer part of
// at most 309 digits and a fraction of at most 1074. Both are worked out here in big integers
// on the stack, only as far as the rounding place needs, and rounded there ties to even, which
// is what the C library's printf does with the exact binary value.
#include <bit>
#include <cstdint>

#include "base/binary.h"
#include "base/digit_text.h"
#include "base/rounding.h"
#include "digits/digits.h"

namespace valueio {
inline namespace v3 {
namespace detail {
namespace {

constexpr std::uint32_t kBillion = 1000000000;
constexpr int kChunkDigits = 9;  // a 10^9 chunk fits 32 bits; its products with a limb, 64
constexpr std::uint32_t kFives[] = {1,       5,        25,        125,       625,
                                    3125,    15625,    78125,     390625,    1953125,
                                    9765625, 48828125, 244140625, 1220703125};
constexpr int kMostFives = 13;

// Where the answer is cut: after `places` significant digits, or after `places` decimals,
// which is as many significant digits as the leading digit's exponent allows.
struct Cut {
  bool after_point;
  int places;
  int kept(int exponent) const { return after_point ? exponent + places + 1 : places; }
};

// An integer in base 10^9, least significant chunk first.
struct Billions {
  std::uint32_t chunk[36];  // 10^(9 * 36) > 2^1025
  int size = 0;

  // *= 2^bits, for bits up to 32: a chunk times 2^32 and a carry still fit 64 bits.
  constexpr void shift_up(int bits) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size; ++i) {
      const std::uint64_t x = (std::uint64_t{chunk[i]} << bits) + carry;
      chunk[i] = static_cast<std::uint32_t>(x % kBillion);
      carry = x / kBillion;
    }
    for (; carry != 0; carry /= kBillion) {
      chunk[size++] = static_cast<std::uint32_t>(carry % kBillion);
    }
  }
};

// 2^(64 j) in base 10^9 for every j a double's integer value needs: that value is
// m * 2^r * 2^(64 j) with r below 64, one short product away from its decimal chunks, where
// dividing its binary limbs by 10^9 again and again would take a pass per nine digits.
struct PowersOfTwo {
  std::uint32_t chunk[16][33] = {};  // 2^960 has 290 digits
  int size[16] = {};
};

constexpr PowersOfTwo kTwos = [] {
  PowersOfTwo table;
  Billions power;
  power.chunk[0] = 1;
  power.size = 1;
  for (int j = 0; j < 16; ++j) {
    for (int i = 0; i < power.size; ++i) table.chunk[j][i] = power.chunk[i];
    table.size[j] = power.size;
    power.shift_up(32);
    power.shift_up(32);
  }
  return table;
}();

// The nine digits of a whole chunk, leading zeros included, cut in two first so that the
// halves' divisions overlap.
void put_nine(char* out, std::uint32_t chunk) {
  const std::uint32_t high = chunk / 10000;
  const std::uint32_t low = chunk % 10000;
  out[0] = static_cast<char>('0' + high / 10000);
  const std::uint32_t pairs[] = {high / 100 % 100, high % 100, low / 100, low % 100};
  for (int i = 0; i < 4; ++i) {
    out[1 + 2 * i] = kDigitPairs[2 * pairs[i]];
    out[2 + 2 * i] = kDigitPairs[2 * pairs[i] + 1];
  }
}

int digit_count(std::uint32_t chunk) {
  int count = 1;
  for (; chunk >= 10; chunk /= 10) ++count;
  return count;
}

// The leading digits of m * 2^e, nonzero, as far as `cut` needs them and one further; their
// count is returned, with the exponent of the first and whether any left out is nonzero.
int put_integer(std::uint64_t m, int e, Cut cut, char* out, int& exponent, bool& rest) {
  Billions low;  // m * 2^(e % 64)
  low.chunk[0] = static_cast<std::uint32_t>(m % kBillion);
  low.chunk[1] = static_cast<std::uint32_t>(m / kBillion % kBillion);
  low.chunk[2] = static_cast<std::uint32_t>(m / kBillion / kBillion);
  low.size = 3;
  const int r = e % 64;
  low.shift_up(r / 2);
  low.shift_up(r - r / 2);
  const int j = e / 64;
  const int most = kTwos.size[j] - 1;
  Billions n;
  std::uint64_t carry = 0;
  for (int i = 0; i < low.size + most; ++i) {
    // At most four products of chunks below 10^9 meet here: below 2^64 with the carry.
    std::uint64_t x = carry;
    for (int a = i > most ? i - most : 0; a < low.size && a <= i; ++a) {
      x += std::uint64_t{low.chunk[a]} * kTwos.chunk[j][i - a];
    }
    n.chunk[n.size++] = static_cast<std::uint32_t>(x % kBillion);
    carry = x / kBillion;
  }
  for (; carry != 0; carry /= kBillion) {
    n.chunk[n.size++] = static_cast<std::uint32_t>(carry % kBillion);
  }
  while (n.chunk[n.size - 1] == 0) --n.size;

  const int lead = digit_count(n.chunk[n.size - 1]);
  exponent = lead + kChunkDigits * (n.size - 1) - 1;
  const int wanted = cut.kept(exponent) + 1;
  write_digits(n.chunk[n.size - 1], lead, out);
  int count = lead;
  int i = n.size - 2;
  for (; i >= 0 && count < wanted; --i, count += kChunkDigits) put_nine(out + count, n.chunk[i]);
  for (; i >= 0 && !rest; --i) rest = n.chunk[i] != 0;
  return count;
}

// An unsigned integer in 32-bit limbs, least significant first: a fraction's numerator, below
// 2^1074, times a power of five up to 5^13.
struct Big {
  static constexpr int kLimbs = 35;
  std::uint32_t limb[kLimbs];
  int size = 0;  // limbs in use, the highest of them nonzero

  explicit Big(std::uint64_t n) {
    limb[0] = static_cast<std::uint32_t>(n);
    limb[1] = static_cast<std::uint32_t>(n >> 32);
    size = 2;
    trim();
  }

  void trim() {
    while (size > 0 && limb[size - 1] == 0) --size;
  }
};

void multiply(Big& n, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (int i = 0; i < n.size; ++i) {
    const std::uint64_t product = std::uint64_t{n.limb[i]} * factor + carry;
    n.limb[i] = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) n.limb[n.size++] = static_cast<std::uint32_t>(carry);
}

// Removes and returns what lies at and above bit `shift`. The caller knows it is below 2^30,
// so it spans at most the two limbs from there.
std::uint32_t remove_above(Big& n, int shift) {
  const int index = shift / 32;
  const int offset = shift % 32;
  if (index >= n.size) return 0;
  const std::uint64_t high = index + 1 < n.size ? n.limb[index + 1] : 0;
  const std::uint64_t both = high << 32 | n.limb[index];
  n.limb[index] &= (std::uint32_t{1} << offset) - 1;
  n.size = index + 1;
  n.trim();
  return static_cast<std::uint32_t>(both >> offset);
}

void round_exactly(double value, Cut cut, Decimal& out) {
  const Binary binary = binary_of(value);
  out.negative = binary.negative;
  out.exponent = 0;
  out.count = 0;
  std::uint64_t m = binary.significand;
  if (m == 0) return;
  int e = binary.exponent;
  // An odd m ends the fraction exactly at its last binary place, and makes integers shorter.
  const int twos = std::countr_zero(m);
  m >>= twos;
  e += twos;

  char* const digits = out.digits;
  int count = 0;      // digits in `digits`, from the first nonzero one
  int exponent = 0;   // of digits[0]
  bool rest = false;  // whether anything nonzero follows them
  if (e >= 0) {
    count = put_integer(m, e, cut, digits, exponent, rest);
  } else {
    // The fraction is f / 2^k. Times 10^9 it is f * 5^9 / 2^(k - 9): its next nine digits are
    // what stands above bit k - 9, and the rest stays a fraction over a smaller power of two,
    // so f shrinks as its digits are taken and ends at k = 0 with nothing left over.
    int k = -e;
    std::uint64_t low = m;
    if (k < 53) {
      const std::uint64_t whole = m >> k;
      low = m & ((std::uint64_t{1} << k) - 1);
      if (whole != 0) count = put_integer(whole, 0, cut, digits, exponent, rest);
    }
    Big f(low);
    int position = 0;  // fraction digits passed
    if (count == 0) {
      // f / 2^k < 2^(width - k) <= 10^-zeros: so many zeros lead, and are passed over 13 at a
      // time by multiplying by five alone, as no digit needs taking out. 78913 / 2^18 falls
      // short of log10(2).
      const int width = 64 - std::countl_zero(low);
      const int zeros = (k - width) * 78913 >> 18;
      if (cut.after_point && zeros > cut.places) return;  // below half the last decimal
      for (int left = zeros; left > 0; left -= kMostFives) {
        multiply(f, kFives[left < kMostFives ? left : kMostFives]);
      }
      k -= zeros;
      position = zeros;
    }
    while (f.size > 0) {
      if (count > 0) {
        if (count > cut.kept(exponent)) break;  // the first dropped digit is at hand
      } else if (cut.after_point && position > cut.places) {
        break;  // below half the last decimal: rounds to zero
      }
      const int width = k < kChunkDigits ? k : kChunkDigits;
      multiply(f, kFives[width]);
      k -= width;
      const std::uint32_t chunk = remove_above(f, k);
      if (count > 0) {
        if (width == kChunkDigits) {
          put_nine(digits + count, chunk);
        } else {
          write_digits(chunk, width, digits + count);
        }
        count += width;
      } else if (chunk != 0) {
        const int length = digit_count(chunk);
        exponent = -(position + width - length + 1);
        write_digits(chunk, length, digits);
        count = length;
      }
      position += width;
    }
    rest = rest || f.size > 0;
  }
  if (count == 0) return;

  const int kept = cut.kept(exponent);
  if (kept < count) {  // otherwise every digit is kept and nothing follows them
    if (kept < 0) return;
    const int first = digits[kept] - '0';
    bool beyond = rest;
    for (int i = kept + 1; !beyond && i < count; ++i) beyond = digits[i] != '0';
    const bool odd = kept > 0 && (digits[kept - 1] - '0') % 2 != 0;
    count = kept;
    if (rounds_up(first, beyond, 10, odd)) {
      while (count > 0 && digits[count - 1] == '9') --count;
      if (count == 0) {  // all nines, or nothing kept: the next power of ten
        digits[0] = '1';
        count = 1;
        ++exponent;
      } else {
        ++digits[count - 1];
      }
    }
  }
  while (count > 0 && digits[count - 1] == '0') --count;
  if (count == 0) return;
  out.count = count;
  out.exponent = exponent;
}

}  // namespace

void exact_decimals(double value, int decimals, Decimal& out) {
  round_exactly(value, {true, decimals}, out);
}

void exact_significant(double value, int significant, Decimal& out) {
  round_exactly(value, {false, significant}, out);
}

}  // namespace detail
}  // namespace v3
}  // namespace valueio
