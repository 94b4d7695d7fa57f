// vpr against the single snprintf that writes what it ends up showing, over a spread of values:
// with a literal format text (parsed by the compiler) and with the same text in a std::string
// (parsed at every call). Where {fmt} is found, also vpr against {fmt} with a compiled format
// text for the rows "lf", "le", "ld" and "%.3lf in", both writing to the same stream, and the
// floor of "ld" beside them.
#include <benchmark/benchmark.h>
#include <valueio/valueio.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

#ifdef WITH_FMT
#include <fmt/compile.h>
#include <fmt/format.h>

#include "floors.h"
#endif

namespace {

constexpr double kValues[] = {0.6, 1.0 / 3, 1234567.0, 12345.678, 1e-10, 1e300};

// What vpr shows the value as, to find the decimals the plain snprintf is to write.
std::string shown(double value, const char* format) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  valueio::vpr("", value, valueio::runtime(format), out);
  std::fclose(out);
  std::string result(text, size);
  std::free(text);
  return result;
}

int decimals_shown(const std::string& text) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return 0;
  const std::size_t end = text.find_first_not_of("0123456789", point + 1);
  return static_cast<int>((end == std::string::npos ? text.size() : end) - point - 1);
}

std::FILE* discard() {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  return sink;
}

void Literal_lf(benchmark::State& state) {
  const double value = kValues[state.range(0)];
  for (auto _ : state) valueio::vpr("", value, "lf", discard());
}

void Literal_le(benchmark::State& state) {
  const double value = kValues[state.range(0)];
  for (auto _ : state) valueio::vpr("", value, "le", discard());
}

void String(benchmark::State& state, const char* format) {
  const double value = kValues[state.range(0)];
  const std::string text = format;
  for (auto _ : state) valueio::vpr("", value, text, discard());
}

void Snprintf(benchmark::State& state, char letter) {
  const double value = kValues[state.range(0)];
  const int decimals = decimals_shown(shown(value, letter == 'f' ? "lf" : "le"));
  const char directive[] = {'%', '.', '*', letter, '\0'};
  char text[512];
  for (auto _ : state) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    benchmark::DoNotOptimize(std::snprintf(text, sizeof text, directive, decimals, value));
#pragma GCC diagnostic pop
  }
}

// The rows beside {fmt}: each value of a row is a case of its own. The value is hidden from
// the optimizer at every call, on both sides alike, so that no part of the work leaves the loop.
constexpr double kRowReals[] = {0.6, 1.0 / 3, 12345.678, 1234567.0};
constexpr std::int32_t kRowLongs[] = {1234567, -42, 2000000000, 7};

template <typename Value>
Value row_value(const benchmark::State& state) {
  if constexpr (std::is_same_v<Value, double>) {
    return kRowReals[state.range(0)];
  } else {
    return kRowLongs[state.range(0)];
  }
}

void Row_vpr_lf(benchmark::State& state) {
  double value = row_value<double>(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    valueio::vpr("", value, "lf", discard());
  }
}

void Row_vpr_le(benchmark::State& state) {
  double value = row_value<double>(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    valueio::vpr("", value, "le", discard());
  }
}

void Row_vpr_ld(benchmark::State& state) {
  std::int32_t value = row_value<std::int32_t>(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    valueio::vpr("", value, "ld", discard());
  }
}

void Row_vpr_3lf_in(benchmark::State& state) {
  double value = row_value<double>(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    valueio::vpr("", value, "%.3lf in", discard());
  }
}

BENCHMARK(Row_vpr_lf)->Name("Row/vpr/lf")->DenseRange(0, 3);
BENCHMARK(Row_vpr_le)->Name("Row/vpr/le")->DenseRange(0, 3);
BENCHMARK(Row_vpr_ld)->Name("Row/vpr/ld")->DenseRange(0, 3);
BENCHMARK(Row_vpr_3lf_in)->Name("Row/vpr/3lf_in")->DenseRange(0, 3);

#ifdef WITH_FMT
// {fmt} with each row's nearest compiled format text, which is not the same bytes as vpr's:
// "{}" for "lf" (shortest round trip, no thousands comma), "{:e}" for "le" (six decimals and an
// "e" exponent, not engineering notation), "{}" for "ld" (no comma) and "{:.3f} in" for
// "%.3lf in" (no comma). It writes into a char array on the stack (the longest text of these
// values is 18 bytes, "0.3333333333333333"), then once to the same stream as vpr.
template <typename Value, typename Format>
void fmt_compiled(benchmark::State& state, Format format) {
  Value value = row_value<Value>(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    char text[64];
    const char* end = fmt::format_to(text, format, value);
    std::fwrite(text, 1, static_cast<std::size_t>(end - text), discard());
  }
}

void Row_fmt_lf(benchmark::State& state) {
  fmt_compiled<double>(state, FMT_COMPILE("{}"));
}
void Row_fmt_le(benchmark::State& state) {
  fmt_compiled<double>(state, FMT_COMPILE("{:e}"));
}
void Row_fmt_ld(benchmark::State& state) {
  fmt_compiled<std::int32_t>(state, FMT_COMPILE("{}"));
}
void Row_fmt_3lf_in(benchmark::State& state) {
  fmt_compiled<double>(state, FMT_COMPILE("{:.3f} in"));
}

// The floor of "ld" (bench/floors.h): vpr's bytes by hand for that one text, written the same
// way. {fmt}'s "{}" writes no commas and costs about what the floor costs, so this is the time
// that "ld" is held to beside {fmt}.
void Row_floor_ld(benchmark::State& state) {
  std::int32_t value = row_value<std::int32_t>(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    char text[floors::kRoom];
    char* end = text + sizeof text;
    const char* start = floors::ld(value, end);
    std::fwrite(start, 1, static_cast<std::size_t>(end - start), discard());
  }
}

BENCHMARK(Row_fmt_lf)->Name("Row/fmt/lf")->DenseRange(0, 3);
BENCHMARK(Row_fmt_le)->Name("Row/fmt/le")->DenseRange(0, 3);
BENCHMARK(Row_fmt_ld)->Name("Row/fmt/ld")->DenseRange(0, 3);
BENCHMARK(Row_fmt_3lf_in)->Name("Row/fmt/3lf_in")->DenseRange(0, 3);
BENCHMARK(Row_floor_ld)->Name("Row/floor/ld")->DenseRange(0, 3);
#endif

BENCHMARK(Literal_lf)->Name("Literal/lf")->DenseRange(0, 5);
BENCHMARK_CAPTURE(String, lf, "lf")->DenseRange(0, 5);
BENCHMARK_CAPTURE(Snprintf, lf, 'f')->DenseRange(0, 5);
BENCHMARK(Literal_le)->Name("Literal/le")->DenseRange(0, 5);
BENCHMARK_CAPTURE(String, le, "le")->DenseRange(0, 5);
BENCHMARK_CAPTURE(Snprintf, le, 'e')->DenseRange(0, 5);

}  // namespace

BENCHMARK_MAIN();
