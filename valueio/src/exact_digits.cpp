// A finite double is m * 2^e exactly, so its decimal expansion is finite: an integer part of
// at most 309 digits and a fraction of at most 1074. Both are worked out here in big integers
// on the stack, only as far as the rounding place needs, and rounded there ties to even, which
// is what the C library's printf does with the exact binary value.
#include <bit>
#include <cstdint>

#include "digits.h"

namespace valueio::detail {
namespace {

constexpr std::uint32_t kBillion = 1000000000;
constexpr int kChunkDigits = 9;  // a 10^9 chunk fits 32 bits; its products with a limb, 64
constexpr std::uint32_t kFives[] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125};

// An unsigned integer in 32-bit limbs, least significant first. The largest held: an integer
// value below 2^1025 and a fraction's numerator below 2^1074 times 5^9.
struct Big {
  static constexpr int kLimbs = 35;
  std::uint32_t limb[kLimbs];
  int size = 0;  // limbs in use, the highest of them nonzero

  void trim() {
    while (size > 0 && limb[size - 1] == 0) --size;
  }
};

Big from_bits(std::uint64_t low, int shift) {
  Big n;
  const int whole = shift / 32;
  const int part = shift % 32;
  for (int i = 0; i < whole; ++i) n.limb[i] = 0;
  // Shifts wrap modulo 2^64; each limb takes only the bits that are its own.
  n.limb[whole] = static_cast<std::uint32_t>(low << part);
  n.limb[whole + 1] = static_cast<std::uint32_t>(low << part >> 32);
  n.limb[whole + 2] = part == 0 ? 0 : static_cast<std::uint32_t>(low >> (64 - part));
  n.size = whole + 3;
  n.trim();
  return n;
}

void multiply(Big& n, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (int i = 0; i < n.size; ++i) {
    const std::uint64_t product = std::uint64_t{n.limb[i]} * factor + carry;
    n.limb[i] = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) n.limb[n.size++] = static_cast<std::uint32_t>(carry);
}

// n /= 10^9; the remainder is returned.
std::uint32_t divide_by_billion(Big& n) {
  std::uint64_t rest = 0;
  for (int i = n.size - 1; i >= 0; --i) {
    const std::uint64_t part = rest << 32 | n.limb[i];
    n.limb[i] = static_cast<std::uint32_t>(part / kBillion);
    rest = part % kBillion;
  }
  n.trim();
  return static_cast<std::uint32_t>(rest);
}

// Removes and returns what lies at and above bit `shift`. The caller knows it is below 2^30,
// so it spans at most the two limbs from there.
std::uint32_t take_above(Big& n, int shift) {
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

// `width` digits of `chunk`, leading zeros included.
void put_digits(char* out, std::uint32_t chunk, int width) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + chunk % 10);
    chunk /= 10;
  }
}

int digit_count(std::uint32_t chunk) {
  int count = 1;
  for (; chunk >= 10; chunk /= 10) ++count;
  return count;
}

// All the digits of a nonzero integer; their count is returned. It is cut into 10^9 chunks
// from the low end, so every chunk is known before the first digit is.
int put_integer(Big n, char* out) {
  std::uint32_t chunks[36];  // 10^(9 * 36) > 2^1025
  int last = -1;
  while (n.size > 0) chunks[++last] = divide_by_billion(n);
  const int lead = digit_count(chunks[last]);
  put_digits(out, chunks[last], lead);
  int count = lead;
  for (int i = last - 1; i >= 0; --i, count += kChunkDigits) {
    put_digits(out + count, chunks[i], kChunkDigits);
  }
  return count;
}

// Where the answer is cut: after `places` significant digits, or after `places` decimals,
// which is as many significant digits as the leading digit's exponent allows.
struct Cut {
  bool after_point;
  int places;
  int kept(int exponent) const { return after_point ? exponent + places + 1 : places; }
};

void round_exactly(double value, Cut cut, Decimal& out) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  out.negative = bits >> 63 != 0;
  out.exponent = 0;
  out.count = 0;
  const auto biased = static_cast<int>(bits >> 52 & 0x7ff);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased != 0) m |= std::uint64_t{1} << 52;
  if (m == 0) return;
  int e = (biased == 0 ? 1 : biased) - 1075;
  // An odd m ends the fraction exactly at its last binary place, and makes integers shorter.
  const int twos = std::countr_zero(m);
  m >>= twos;
  e += twos;

  char* const digits = out.digits;
  int count = 0;      // digits in `digits`, from the first nonzero one
  int exponent = 0;   // of digits[0]
  bool rest = false;  // whether anything nonzero follows them
  if (e >= 0) {
    count = put_integer(from_bits(m, e), digits);
    exponent = count - 1;
  } else {
    // The fraction is f / 2^k. Times 10^9 it is f * 5^9 / 2^(k - 9): its next nine digits are
    // what stands above bit k - 9, and the rest stays a fraction over a smaller power of two,
    // so f shrinks as its digits are taken and ends at k = 0 with nothing left over.
    int k = -e;
    std::uint64_t low = m;
    if (k < 53) {
      const std::uint64_t whole = m >> k;
      low = m & ((std::uint64_t{1} << k) - 1);
      if (whole != 0) {
        count = put_integer(from_bits(whole, 0), digits);
        exponent = count - 1;
      }
    }
    Big f = from_bits(low, 0);
    int position = 0;  // fraction digits passed
    while (f.size > 0) {
      if (count > 0) {
        if (count > cut.kept(exponent)) break;  // the first dropped digit is at hand
      } else if (cut.after_point && position > cut.places) {
        break;  // below half a unit of the last decimal: rounds to zero
      }
      const int width = k < kChunkDigits ? k : kChunkDigits;
      multiply(f, kFives[width]);
      k -= width;
      const std::uint32_t chunk = take_above(f, k);
      if (count > 0) {
        put_digits(digits + count, chunk, width);
        count += width;
      } else if (chunk != 0) {
        // Leading zeros cost one multiplication of a short f per nine of them.
        const int length = digit_count(chunk);
        exponent = -(position + width - length + 1);
        put_digits(digits, chunk, length);
        count = length;
      }
      position += width;
    }
    rest = f.size > 0;
  }
  if (count == 0) return;

  const int kept = cut.kept(exponent);
  if (kept < count) {  // otherwise every digit is kept and nothing follows them
    if (kept < -1) return;
    const char first = digits[kept];
    bool beyond = rest;
    for (int i = kept + 1; !beyond && i < count; ++i) beyond = digits[i] != '0';
    const bool odd = kept > 0 && (digits[kept - 1] - '0') % 2 != 0;
    count = kept;
    if (first > '5' || (first == '5' && (beyond || odd))) {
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

}  // namespace valueio::detail
