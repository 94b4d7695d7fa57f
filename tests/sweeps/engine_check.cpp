// A sweep of the digit engine against the C library, longer than a test should take:
// round_to_decimals and exact_decimals against printf's "%.*f", round_to_significant and
// exact_significant against "%.*e".
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "decimal_text.h"
#include "digits/digits.h"

namespace {

namespace engine = valueio::detail;
using engine::Decimal;
using testing_digits::printed;

const char kUsage[] =
    "usage: engine_check [--threads T] [--show K] random N [SEED]\n"
    "       engine_check [--threads T] [--show K] floats [FIRST [LAST]]\n"
    "random: N doubles, half of them random bit patterns, half random between 1e-18 and 1e18,\n"
    "        each to a random and to the usual numbers of decimals and of digits.\n"
    "floats: every finite float whose bit pattern lies in FIRST..LAST (hex, all by default):\n"
    "        the widened double to 6 and 9 digits and to 2 and 6 decimals.\n"
    "Prints what was checked and the first K (10) mismatches; exits 1 on any.\n";

// kKinds is the number of kinds and sizes the arrays below. A new kind goes before it, with its
// name at the same place in kKindNames.
enum Kind { kDecimals, kExactDecimals, kSignificant, kExactSignificant, kKinds };
const char* const kKindNames[kKinds] = {"round_to_decimals", "exact_decimals",
                                        "round_to_significant", "exact_significant"};

// Each worker counts in a Tally of its own, so the counts need no lock. run() adds them up after
// the workers have ended.
struct Tally {
  std::uint64_t checked[kKinds] = {};
  std::uint64_t mismatched[kKinds] = {};
};

// Guards shown and keeps the printed mismatches whole. most_shown needs no lock, as main sets it
// before a worker starts and nothing changes it later.
std::mutex report_lock;
int shown = 0;
int most_shown = 10;

// An empty mismatch means that the engine and printf agree. Mismatches past the limit are still
// counted, only not printed, so --show 0 leaves the totals and the exit status as they were.
void note(Tally& tally, Kind kind, double value, int precision, const std::string& mismatch) {
  ++tally.checked[kind];
  if (mismatch.empty()) return;
  ++tally.mismatched[kind];
  const std::lock_guard<std::mutex> hold(report_lock);
  if (shown++ >= most_shown) return;
  std::printf("%s(%a = %.17g, %d): %s\n", kKindNames[kind], value, value, precision,
              mismatch.c_str());
}

// One printf text serves as the reference for both engine functions. The sign comes from signbit
// because a comparison with zero would miss the minus of -0.0, which printf writes.
void check_decimals(Tally& tally, double value, int decimals) {
  const std::string want = printed("%.*f", decimals, value);
  Decimal d;
  note(tally, kDecimals, value, decimals,
       testing_digits::fixed_mismatch(
           value, decimals,
           engine::digits_of(engine::round_to_decimals(value, decimals, d), std::signbit(value), d),
           want));
  engine::exact_decimals(value, decimals, d);
  note(tally, kExactDecimals, value, decimals,
       testing_digits::fixed_mismatch(value, decimals, d, want));
}

void check_significant(Tally& tally, double value, int digits) {
  // The precision of "%e" counts the digits after the point, and one stands before it: 6 digits
  // need "%.5e". So digits must be at least 1, which is why callers add 1 to their draw.
  const std::string want = printed("%.*e", digits - 1, value);
  Decimal d;
  note(
      tally, kSignificant, value, digits,
      testing_digits::scientific_mismatch(
          value, digits,
          engine::digits_of(engine::round_to_significant(value, digits, d), std::signbit(value), d),
          want));
  engine::exact_significant(value, digits, d);
  note(tally, kExactSignificant, value, digits,
       testing_digits::scientific_mismatch(value, digits, d, want));
}

constexpr int kUsualDecimals[] = {0, 1, 2, 3, 6, 9, 12, 17};
constexpr int kUsualDigits[] = {1, 2, 3, 6, 9, 12, 15, 16, 17, 18};

// One value gets 9 checks of decimals and 11 of digits, the random one and the usual ones, and
// each check tries two functions. 1000 doubles thus report 9000 checked for either decimals kind
// and 11000 for either digits kind.
void check_double(Tally& tally, std::mt19937_64& random, double value) {
  // Draws from 0 to most, both included.
  const auto draw = [&](int most) {
    return static_cast<int>(random() % (static_cast<unsigned>(most) + 1));
  };
  switch (random() % 4) {  // mostly short, now and then as long as either goes
    case 0:
      check_decimals(tally, value, draw(9999));
      check_significant(tally, value, 1 + draw(9999));
      break;
    // A double has at most 1074 decimals and 767 significant digits, so these ranges end just past
    // the longest exact values. The case above goes far into the zeros that follow.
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
}

double random_double(std::mt19937_64& random) {
  double value;
  if (random() % 2 == 0) {
    // Patterns for infinities and NaNs are drawn again. The rest spread evenly over the exponents,
    // subnormals included.
    do {
      const std::uint64_t bits = random();
      std::memcpy(&value, &bits, sizeof value);
    } while (!std::isfinite(value));
    return value;
  }
  const auto m = static_cast<double>(random() >> 11);  // 53 bits
  // m is below 2^53 and the exponent runs from -113 to 7, so the largest results lie between about
  // 2^-60 and 2^60, or 1e-18 and 1e18.
  value = std::ldexp(m, static_cast<int>(random() % 121) - 113);
  return random() % 2 == 0 ? value : -value;
}

// Patterns that are not finite are skipped without being counted, so the totals can be lower than
// the size of the range suggests. Widening to double is exact.
void check_float(Tally& tally, std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  if (!std::isfinite(value)) return;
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
  std::vector<Tally> tallies(threads);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    // t is captured by value because the loop changes it while the workers run. tallies has its
    // full size beforehand, so the references into it stay valid.
    workers.emplace_back([&, t] {
      for (std::uint64_t b; (b = next++) < blocks;) {
        block(tallies[t], b);
        const std::uint64_t finished = ++done;
        // Prints only when the whole percentage changes. Of 250 blocks, the second gives 200 / 250
        // = 0 and the third 300 / 250 = 1, so the third prints. Runs of fewer than 100 blocks
        // print no progress.
        if (blocks >= 100 && finished * 100 / blocks != (finished - 1) * 100 / blocks) {
          std::fprintf(stderr, "%llu%%\r",
                       static_cast<unsigned long long>(finished * 100 / blocks));
        }
      }
    });
  }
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

// Status 2 keeps a wrong command line apart from a mismatch, which exits with 1.
int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned threads = std::thread::hardware_concurrency();
  int arg = 1;
  // Options come in pairs of name and value before the mode. An option without a value at the end
  // leaves the loop, is taken as the mode and ends in the usage text.
  for (; arg + 1 < argc && argv[arg][0] == '-'; arg += 2) {
    if (std::strcmp(argv[arg], "--threads") == 0) {
      threads = static_cast<unsigned>(std::strtoul(argv[arg + 1], nullptr, 10));
    } else if (std::strcmp(argv[arg], "--show") == 0) {
      most_shown = std::atoi(argv[arg + 1]);
    } else {
      return usage();
    }
  }
  // hardware_concurrency() may return 0 when it cannot tell, and --threads gives 0 for text that
  // is no number. Without a worker nothing would be checked and the run would pass.
  if (threads == 0) threads = 1;
  if (arg >= argc) return usage();
  const std::string mode = argv[arg++];
  // Takes the next argument if there is one, else the default. Each call moves arg on, so the
  // calls must stand in the order of the command line.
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
    // The block count is rounded up: 2500 values make 3 blocks, and the test against count ends
    // the last one after 452 values.
    total = run(threads, (count + kBlock - 1) / kBlock, [&](Tally& tally, std::uint64_t b) {
      // seed_seq keeps 32 bits of each element, so the seed goes in as two halves. The block
      // number gives each block its own sequence, so another kBlock would change the values that a
      // seed stands for.
      std::seed_seq sequence{seed & 0xffffffff, seed >> 32, b};
      std::mt19937_64 random(sequence);
      for (std::uint64_t i = b * kBlock; i < count && i < (b + 1) * kBlock; ++i) {
        check_double(tally, random, random_double(random));
      }
    });
  } else if (mode == "floats") {
    const std::uint64_t first = number(16, 0);
    const std::uint64_t last = number(16, 0xffffffff);
    // With first no greater than last, the size below is at least 1, and the bound on last keeps
    // each pattern within 32 bits.
    if (arg != argc || first > last || last > 0xffffffff) return usage();
    constexpr std::uint64_t kBlock = 1 << 16;
    // The size needs 64 bits: the full range holds 2^32 patterns, which make 65536 blocks.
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
    std::printf("%-20s %12llu checked, %llu mismatched\n", kKindNames[kind],
                static_cast<unsigned long long>(total.checked[kind]),
                static_cast<unsigned long long>(total.mismatched[kind]));
    mismatches += total.mismatched[kind];
  }
  return mismatches == 0 ? 0 : 1;
}
