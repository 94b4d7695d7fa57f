// vpr against the single snprintf that writes what it ends up showing, over a spread of values:
// with a literal format text (parsed by the compiler) and with the same text in a std::string
// (parsed at every call).
#include <benchmark/benchmark.h>
#include <valueio/valueio.h>

#include <cstdio>
#include <string>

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

BENCHMARK(Literal_lf)->Name("Literal/lf")->DenseRange(0, 5);
BENCHMARK_CAPTURE(String, lf, "lf")->DenseRange(0, 5);
BENCHMARK_CAPTURE(Snprintf, lf, 'f')->DenseRange(0, 5);
BENCHMARK(Literal_le)->Name("Literal/le")->DenseRange(0, 5);
BENCHMARK_CAPTURE(String, le, "le")->DenseRange(0, 5);
BENCHMARK_CAPTURE(Snprintf, le, 'e')->DenseRange(0, 5);

}  // namespace

BENCHMARK_MAIN();
