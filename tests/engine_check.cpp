// A sweep of the digit engine against the C library, longer than a test should take:
// with_decimals and exact_decimals against printf's "%.*f", with_significant and
// exact_significant against "%.*e", and shortest against strtod and strtof: its digits read back
// as the value, no shorter digits do, and of the digits as short none lies nearer.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "decimal_text.h"
#include "digits.h"

namespace {

namespace engine = valueio::detail;
using engine::Decimal;
using testing_digits::printed;

const char kUsage[] =
    "usage: engine_check [--threads T] [--show K] random N [SEED]\n"
    "       engine_check [--threads T] [--show K] floats [FIRST [LAST]]\n"
    "random: N doubles, half of them random bit patterns, half random between 1e-18 and 1e18,\n"
    "        each to a random and to the usual numbers of decimals and of digits, and shortest.\n"
    "floats: every finite float whose bit pattern lies in FIRST..LAST (hex, all by default):\n"
    "        shortest, and the widened double to 6 and 9 digits and to 2 and 6 decimals.\n"
    "Prints what was checked and the first K (10) mismatches; exits 1 on any.\n";

// kKinds comes last so that it counts the kinds: it sizes the names and the tallies and bounds the
// loops over them. A new kind goes before it, with its name at the same place in kKindNames.
enum Kind { kDecimals, kExactDecimals, kSignificant, kExactSignificant, kShortest, kKinds };
const char* const kKindNames[kKinds] = {"with_decimals", "exact_decimals", "with_significant",
                                        "exact_significant", "shortest"};

// Each thread in run() counts in a Tally of its own, so the counts need no lock; they are added up
// after the threads have ended.
struct Tally {
  std::uint64_t checked[kKinds] = {};
  std::uint64_t mismatched[kKinds] = {};
};

// Guards `shown` and keeps the printed lines whole. `most_shown` needs no guard, as main sets it
// before the first thread starts.
std::mutex report_lock;
int shown = 0;
int most_shown = 10;

// An empty `mismatch` means agreement. The counts go up whether or not the line is printed, so the
// totals hold beyond the first K.
void note(Tally& tally, Kind kind, double value, int precision, const std::string& mismatch) {
  ++tally.checked[kind];
  if (mismatch.empty()) return;
  ++tally.mismatched[kind];
  const std::lock_guard<std::mutex> hold(report_lock);
  // With K = 10, `shown` runs from 0 to 9 for the printed lines and the eleventh mismatch returns
  // here; with K = 0 none are printed.
  if (shown++ >= most_shown) return;
  // %a gives the value exactly, so that a failing case can be run again from the printed line.
  std::printf("%s(%a = %.17g, %d): %s\n", kKindNames[kind], value, value, precision,
              mismatch.c_str());
}

// One printf text serves both engine calls. They share `d`, so the first result must be judged
// before the second call is made.
void check_decimals(Tally& tally, double value, int decimals) {
  const std::string want = printed("%.*f", decimals, value);
  Decimal d;
  engine::with_decimals(value, decimals, d);
  note(tally, kDecimals, value, decimals, testing_digits::fixed_mismatch(value, decimals, d, want));
  engine::exact_decimals(value, decimals, d);
  note(tally, kExactDecimals, value, decimals,
       testing_digits::fixed_mismatch(value, decimals, d, want));
}

void check_significant(Tally& tally, double value, int digits) {
  // The precision of %e counts the digits after the point, so 6 digits ask for "%.5e"; `digits`
  // must be at least 1.
  const std::string want = printed("%.*e", digits - 1, value);
  Decimal d;
  engine::with_significant(value, digits, d);
  note(tally, kSignificant, value, digits,
       testing_digits::scientific_mismatch(value, digits, d, want));
  engine::exact_significant(value, digits, d);
  note(tally, kExactSignificant, value, digits,
       testing_digits::scientific_mismatch(value, digits, d, want));
}

// n digits as an integer s and the exponent of the first: s * 10^(exponent - n + 1).
struct Digits {
  // Has exactly n digits with no leading zero: 10^(n-1) <= s < 10^n. 12.3 is s = 123, n = 3,
  // exponent = 1, that is 123 * 10^(1 - 3 + 1).
  std::uint64_t s;
  int n;
  int exponent;
};

std::uint64_t power_of_ten(int n) {
  // 10^19 is the largest power that fits; the callers here stay at 17 or below, and n = 0 gives 1.
  std::uint64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// Reads the digits as a Real through the C library, written without a point: s = 125, n = 3,
// exponent = 0 becomes "125e-2", which is 1.25.
template <typename Real>
Real read(const Digits& d) {
  char text[48];
  std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(d.s),
                d.exponent - d.n + 1);
  // A float is read by strtof directly. Going through strtod and a cast would round twice and
  // could end on a neighbouring float.
  if constexpr (sizeof(Real) == sizeof(float)) {
    return std::strtof(text, nullptr);
  } else {
    return std::strtod(text, nullptr);
  }
}

// The nearest n digits to a positive value, as printf rounds them.
Digits nearest(double magnitude, int n) {
  const std::string text = printed("%.*e", n - 1, magnitude);  // "d.ddde+xx"
  // atoi takes the sign and leading zeros of the exponent: 0.3 to 3 digits is "3.00e-01", which
  // gives exponent -1 and s = 300.
  Digits d{0, n, std::atoi(text.c_str() + text.find('e') + 1)};
  for (const char c : text.substr(0, text.find('e'))) {
    if (c != '.') d.s = d.s * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return d;
}

// The n digits next to `d` on the far side of the value, which lies above or below d; past a
// power of ten they are on the finer side's grid.
Digits other_side(Digits d, bool value_is_above) {
  if (value_is_above) {
    // 9.99 is s = 999 with exponent 0; the next three digits up are 10.0, s = 100 with exponent 1,
    // as 1000 would be four digits.
    if (d.s == power_of_ten(d.n) - 1) return {power_of_ten(d.n - 1), d.n, d.exponent + 1};
    return {d.s + 1, d.n, d.exponent};
  }
  // The reverse: below 10.0 comes 9.99, a step of 0.01 where the step above 10.0 is 0.1.
  if (d.s == power_of_ten(d.n - 1)) return {power_of_ten(d.n) - 1, d.n, d.exponent - 1};
  return {d.s - 1, d.n, d.exponent};
}

// The n digits nearest the value of those that read back as it, if any: the nearest of all, or
// failing that the nearest on its other side (further ones only lie further out).
template <typename Real>
bool nearest_reading_back(Real magnitude, int n, Digits& found) {
  // Widening a float to double is exact, so printf rounds the same value. `found` is overwritten
  // even when the result is false.
  found = nearest(static_cast<double>(magnitude), n);
  const Real back = read<Real>(found);
  if (back == magnitude) return true;
  // Just below a power of two the floating-point numbers lie twice as close as above it, so the
  // nearest digits can miss on the lower side while digits further off on the upper side still
  // read back. Reading back too low means that the value is above `found`.
  found = other_side(found, back < magnitude);
  return read<Real>(found) == magnitude;
}

// Returns what is wrong with `got`, or an empty text. The form is checked first, then zero, then
// the count, since the arithmetic after that relies on a positive value and a sensible number of
// digits.
template <typename Real>
std::string shortest_mismatch(Real value, const Decimal& got) {
  if (const char* why = testing_digits::malformed(got, static_cast<double>(value))) return why;
  // Also true of -0.0. It has to return here because `nearest` takes only positive values.
  if (value == 0) return got.count == 0 ? "" : "digits for zero";
  const int n = got.count;
  // max_digits10 is 17 for double and 9 for float, enough for any value to read back. The bound
  // also keeps the digits within 64 bits in the loop below.
  if (n == 0 || n > std::numeric_limits<Real>::max_digits10) {
    return "a count of " + std::to_string(n);
  }
  Digits mine{0, n, got.exponent};
  for (int i = 0; i < n; ++i) {
    mine.s = mine.s * 10 + static_cast<std::uint64_t>(got.digits[i] - '0');
  }
  const Real magnitude = std::fabs(value);
  const std::string text =
      std::string(got.digits, static_cast<std::size_t>(n)) + " e" + std::to_string(got.exponent);
  if (read<Real>(mine) != magnitude) return text + " does not read back";
  Digits want;
  if (!nearest_reading_back(magnitude, n, want)) return text + ": none so long reads back";
  if (want.s != mine.s || want.exponent != mine.exponent) {
    return text + ": " + std::to_string(want.s) + " e" + std::to_string(want.exponent) +
           " is nearer";
  }
  Digits shorter;
  // Trying one digit fewer covers all shorter lengths, since shorter digits that read back still
  // do with zeros appended. It catches trailing zeros too: "30" for 0.3 fails because "3" reads
  // back.
  if (n > 1 && nearest_reading_back(magnitude, n - 1, shorter)) {
    return text + ": " + std::to_string(shorter.s) + " e" + std::to_string(shorter.exponent) +
           " is shorter";
  }
  return "";
}

// Real must stay the value's own type up to the engine call: 0.1f needs one digit as a float but
// many more once widened. Only the report gets the double; its precision of 0 is a filler.
template <typename Real>
void check_shortest(Tally& tally, Real value) {
  Decimal d;
  engine::shortest(value, d);
  note(tally, kShortest, static_cast<double>(value), 0, shortest_mismatch(value, d));
}

constexpr int kUsualDecimals[] = {0, 1, 2, 3, 6, 9, 12, 17};
constexpr int kUsualDigits[] = {1, 2, 3, 6, 9, 12, 15, 16, 17, 18};

void check_double(Tally& tally, std::mt19937_64& random, double value) {
  // Draws from 0 to `most`, both included: draw(40) gives 0 to 40. Digits add 1 because they start
  // at 1.
  const auto draw = [&](int most) {
    return static_cast<int>(random() % (static_cast<unsigned>(most) + 1));
  };
  // The draws come from the generator that also makes the values, so one draw more or less here
  // changes every later value of the block for a given seed.
  switch (random() % 4) {  // mostly short, now and then as long as either goes
    case 0:
      check_decimals(tally, value, draw(9999));
      check_significant(tally, value, 1 + draw(9999));
      break;
    case 1:
      check_decimals(tally, value, draw(1100));
      check_significant(tally, value, 1 + draw(800));
      break;
    default:
      check_decimals(tally, value, draw(40));
      check_significant(tally, value, 1 + draw(25));
  }
  for (const int decimals : kUsualDecimals) check_decimals(tally, value, decimals);
  for (const int digits : kUsualDigits) check_significant(tally, value, digits);
  check_shortest(tally, value);
}

double random_double(std::mt19937_64& random) {
  double value;
  if (random() % 2 == 0) {
    // Infinities and NaNs are drawn again; they are the patterns whose exponent bits are all ones,
    // 1 in 2048.
    do {
      const std::uint64_t bits = random();
      std::memcpy(&value, &bits, sizeof value);
    } while (!std::isfinite(value));
    return value;
  }
  const auto m = static_cast<double>(random() >> 11);  // 53 bits
  // The exponent runs from -113 to 7. With m near 2^53 that spans about 2^-60 to 2^60, or 8.7e-19
  // to 1.15e18.
  value = std::ldexp(m, static_cast<int>(random() % 121) - 113);
  return random() % 2 == 0 ? value : -value;
}

void check_float(Tally& tally, std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  // Infinities and NaNs within the range are passed over and do not count as checked.
  if (!std::isfinite(value)) return;
  check_shortest(tally, value);
  const auto wide = static_cast<double>(value);
  for (const int digits : {6, 9}) check_significant(tally, wide, digits);
  for (const int decimals : {2, 6}) check_decimals(tally, wide, decimals);
}

// Blocks of the work go to whichever thread is free; each block's values follow from its number
// alone, so the same run finds the same values whatever the threads. How far it has come goes
// to the standard error stream.
template <typename Block>
Tally run(unsigned threads, std::uint64_t blocks, Block block) {
  std::atomic<std::uint64_t> next{0};
  std::atomic<std::uint64_t> done{0};
  // Sized before any thread starts and not resized after, so the references the threads hold into
  // it stay good.
  std::vector<Tally> tallies(threads);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    // `t` is captured by value because the loop goes on changing it while the thread runs.
    workers.emplace_back([&, t] {
      // `next++` claims a block for one thread alone. Each thread stops at the first number that
      // is not below `blocks`, so no blocks at all means no work.
      for (std::uint64_t b; (b = next++) < blocks;) {
        block(tallies[t], b);
        // Each thread gets a different `finished`, so just one of them sees a given percentage
        // reached. Of 200 blocks, the second prints 1% and the third prints nothing.
        const std::uint64_t finished = ++done;
        if (blocks >= 100 && finished * 100 / blocks != (finished - 1) * 100 / blocks) {
          std::fprintf(stderr, "%llu%%\r",
                       static_cast<unsigned long long>(finished * 100 / blocks));
        }
      }
    });
  }
  // The tallies may be read only after the joins, which make each thread's counts visible here.
  for (auto& worker : workers) worker.join();
  Tally total;
  for (const auto& tally : tallies) {
    for (int kind = 0; kind < kKinds; ++kind) {
      total.checked[kind] += tally.checked[kind];
      total.mismatched[kind] += tally.mismatched[kind];
    }
  }
  return total;
}

int usage() {
  std::fputs(kUsage, stderr);
  // Differs from the 1 that main returns for mismatches, so a script can tell wrong arguments from
  // a failed check.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned threads = std::thread::hardware_concurrency();
  int arg = 1;
  // Options come in pairs and before the mode; one without a value is left over, taken for the
  // mode and answered with the usage.
  for (; arg + 1 < argc && argv[arg][0] == '-'; arg += 2) {
    if (std::strcmp(argv[arg], "--threads") == 0) {
      threads = static_cast<unsigned>(std::strtoul(argv[arg + 1], nullptr, 10));
    } else if (std::strcmp(argv[arg], "--show") == 0) {
      most_shown = std::atoi(argv[arg + 1]);
    } else {
      return usage();
    }
  }
  // hardware_concurrency may return 0 when it cannot tell, and without a thread run() would check
  // nothing.
  if (threads == 0) threads = 1;
  if (arg >= argc) return usage();
  const std::string mode = argv[arg++];
  // Takes the next argument if there is one, so the order of the calls is the order on the command
  // line.
  const auto number = [&](int base, std::uint64_t otherwise) {
    return arg < argc ? std::strtoull(argv[arg++], nullptr, base) : otherwise;
  };
  Tally total;
  if (mode == "random") {
    if (arg == argc) return usage();
    const std::uint64_t count = number(10, 0);
    const std::uint64_t seed = number(10, 1);
    if (arg != argc) return usage();
    constexpr std::uint64_t kBlock = 1024;
    // Rounds up so that a part block is run too: 1025 values make 2 blocks, and the loop's test
    // against `count` ends the second after one value.
    total = run(threads, (count + kBlock - 1) / kBlock, [&](Tally& tally, std::uint64_t b) {
      // seed_seq works in 32-bit words, so the seed goes in as two halves; the block number gives
      // each block its own sequence.
      std::seed_seq sequence{seed & 0xffffffff, seed >> 32, b};
      std::mt19937_64 random(sequence);
      for (std::uint64_t i = b * kBlock; i < count && i < (b + 1) * kBlock; ++i) {
        check_double(tally, random, random_double(random));
      }
    });
  } else if (mode == "floats") {
    const std::uint64_t first = number(16, 0);
    const std::uint64_t last = number(16, 0xffffffff);
    // Keeping `last` within 32 bits makes the cast to uint32_t below lossless.
    if (arg != argc || first > last || last > 0xffffffff) return usage();
    constexpr std::uint64_t kBlock = 1 << 16;
    // Both ends count, so the full range is 2^32, which needs the 64-bit type; it makes 65536
    // blocks.
    const std::uint64_t size = last - first + 1;
    total = run(threads, (size + kBlock - 1) / kBlock, [&](Tally& tally, std::uint64_t b) {
      for (std::uint64_t i = b * kBlock; i < size && i < (b + 1) * kBlock; ++i) {
        check_float(tally, static_cast<std::uint32_t>(first + i));
      }
    });
  } else {
    return usage();
  }
  std::uint64_t mismatches = 0;
  for (int kind = 0; kind < kKinds; ++kind) {
    std::printf("%-18s %12llu checked, %llu mismatched\n", kKindNames[kind],
                static_cast<unsigned long long>(total.checked[kind]),
                static_cast<unsigned long long>(total.mismatched[kind]));
    mismatches += total.mismatched[kind];
  }
  return mismatches == 0 ? 0 : 1;
}
