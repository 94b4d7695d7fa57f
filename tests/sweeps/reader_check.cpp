// The scanner's reals against strtod and strtof over many random texts, on every core, read from
// a stream and by scan from the text itself:
//   reader_check [COUNT [SEED]]   (COUNT defaults to 100000000)
// glibc 2.36 rounds some hexadecimal subnormals wrongly: where it differs from the scanner on
// a hexadecimal text, the hardware's rounding of the text (real_texts::hex_by_hardware) decides,
// and three texts known to be wrong are held to their stated values. Prints the first
// mismatches and a summary; exits 1 on any mismatch.
#include <valueio/valueio.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "real_texts.h"

namespace {

struct Known {
  const char* text;
  double value;  // the true value: as a double, or as a float when `single`
  bool single;
};
// glibc's strtod and strtof round these (and others like them) wrongly.
constexpr Known kGlibcWrong[] = {
    {"0x30000002222225p-1077", 8.3440269915061316e-309, false},
    {"0x0.7fffffffffffeap-1022", 1.1125369292536002e-308, false},
    {"0x0.7ffffd4p-126", static_cast<double>(5.87747035e-39f), true},
};

const Known* known(const std::string& text) {
  for (const Known& k : kGlibcWrong) {
    if (text == k.text) return &k;
  }
  return nullptr;
}

std::mutex report_lock;
std::atomic<long> mismatches{0};
std::atomic<long> glibc_wrong{0};   // the scanner's value right, strtod's or strtof's not
std::atomic<long> hardware_off{0};  // the scanner and glibc agree, the hardware's rounding not
std::atomic<long> reported{0};

void report(const char* what, const std::string& text, double got, const char* source,
            double other) {
  if (reported.fetch_add(1) >= 30) return;
  const std::lock_guard<std::mutex> hold(report_lock);
  std::printf("%s: %s\n  read     %a (%.17g)\n  %-8s %a (%.17g)\n", what, text.c_str(), got, got,
              source, other, other);
}

// The text read by scan, as a caller reads an answer it holds, the whole text or nothing: NaN
// where it fails or stops short, as the stream's reading gives.
template <typename Real>
Real scanned_whole(const std::string& text) {
  Real value = 0;
  std::from_chars_result read;
  if constexpr (std::is_same_v<Real, float>) {
    read = valueio::scan(text, value, "f");
  } else {
    read = valueio::scan(text, value, "lf");
  }
  if (read.ec != std::errc{} || read.ptr != text.data() + text.size()) {
    return std::numeric_limits<Real>::quiet_NaN();
  }
  return value;
}

template <typename Real>
void check(const std::string& text, const Known* k, Real c) {
  const Real got = real_texts::scanned<Real>(text);
  // scan reads a plain decimal by a short way of its own: it must read what the stream reads.
  const Real whole = scanned_whole<Real>(text);
  if (!real_texts::same(whole, got)) {
    mismatches.fetch_add(1);
    report("scan differs", text, static_cast<double>(whole), "stream", static_cast<double>(got));
  }
  const bool single = std::is_same_v<Real, float>;
  if (k && k->single == single) {
    if (!real_texts::same(got, static_cast<Real>(k->value))) {
      mismatches.fetch_add(1);
      report("mismatch", text, static_cast<double>(got), "true", k->value);
    }
    if (!real_texts::same(c, static_cast<Real>(k->value))) glibc_wrong.fetch_add(1);
    return;
  }
  const bool hex = real_texts::is_hex(text);
  const Real hardware = hex ? real_texts::hex_by_hardware<Real>(text) : c;
  if (real_texts::same(got, c)) {
    if (!real_texts::same(got, hardware)) {
      hardware_off.fetch_add(1);
      report("hardware differs", text, static_cast<double>(got), "hardware",
             static_cast<double>(hardware));
    }
  } else if (hex && real_texts::same(got, hardware)) {
    if (glibc_wrong.fetch_add(1) < 5) {
      report("glibc wrong", text, static_cast<double>(got), "glibc", static_cast<double>(c));
    }
  } else {
    mismatches.fetch_add(1);
    report("mismatch", text, static_cast<double>(got), "glibc", static_cast<double>(c));
  }
}

void check(const std::string& text) {
  const Known* k = known(text);
  check<double>(text, k, real_texts::c_double(text));
  check<float>(text, k, real_texts::c_float(text));
}

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::atol(argv[1]) : 100'000'000;
  const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1;
  const long threads = std::max(1L, static_cast<long>(std::thread::hardware_concurrency()));

  // The known texts themselves, first.
  for (const Known& k : kGlibcWrong) check(k.text);

  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (long t = 0; t < threads; ++t) {
    workers.emplace_back([=] {
      real_texts::Generator generator(seed * 1000 + static_cast<unsigned long>(t));
      const long share = count / threads + (t < count % threads ? 1 : 0);
      for (long i = 0; i < share; ++i) check(generator.next());
    });
  }
  for (std::thread& worker : workers) worker.join();
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;

  std::printf(
      "%ld texts (seed %lu, %ld threads, %.0f s): %ld mismatches; glibc wrong %ld times, the "
      "hardware %ld times\n",
      count, seed, threads, seconds.count(), mismatches.load(), glibc_wrong.load(),
      hardware_off.load());
  return mismatches.load() == 0 ? 0 : 1;
}
