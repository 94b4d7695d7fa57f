// One case of the speed goals, run COUNT times: `instructions CASE COUNT`. bench/run.sh counts
// its instructions (and heap blocks) under valgrind at two counts, so that the difference over
// the extra calls is the cost of one call, with start-up and exit left out.
#include <fmt/compile.h>
#include <fmt/format.h>
#include <valueio/valueio.h>

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "floors.h"
#include "floors_fewest.h"

namespace {

// The values of each row: the reals for "lf", "le" and "%.3lf in", the integers for "ld".
constexpr double kReals[] = {0.6, 1.0 / 3, 12345.678, 1234567.0};
constexpr std::int32_t kLongs[] = {1234567, -42, 2000000000, 7};
// The wide and padded integer cases keep the spread they have always been counted over.
constexpr std::int32_t kSpread[] = {7, -1234, 1234567, 2147483647};

std::FILE* sink() {
  static std::FILE* file = std::fopen("/dev/null", "w");
  return file;
}

// {fmt} with each row's nearest format text, which is not the same bytes as vpr's: "{}" for
// "lf" is the shortest round trip, with no thousands comma; "{:e}" for "le" is six decimals and
// an "e" exponent, not engineering notation; "{}" for "ld" has no comma; "{:.3f} in" for
// "%.3lf in" has no comma. Each writes into a char array on the stack (the longest text of these
// values is 18 bytes, "0.3333333333333333"), then once to the same stream as vpr, as the floor
// does.
template <typename Format, typename Value>
void with_fmt(Format format, const Value& value) {
  char text[64];
  const char* end = fmt::format_to(text, format, value);
  std::fwrite(text, 1, static_cast<std::size_t>(end - text), sink());
}

// The same, with the text parsed when it runs.
template <typename Value>
void with_fmt_runtime(std::string_view format, const Value& value) {
  char text[64];
  const char* end = fmt::format_to(text, fmt::runtime(format), value);
  std::fwrite(text, 1, static_cast<std::size_t>(end - text), sink());
}

// A floor's bytes (bench/floors.h, bench/floors_fewest.h), made to end at the end of a char array
// on the stack, then written as vpr's are.
template <typename Value>
void with_floor(char* (*floor)(Value, char*), Value value) {
  char text[floors::kRoom];
  char* end = text + sizeof text;
  const char* start = floor(value, end);
  std::fwrite(start, 1, static_cast<std::size_t>(end - start), sink());
}

// Kept where the compiler cannot drop the call whose result it is.
volatile int places_seen = 0;
volatile char text_seen = 0;

// Each row's four texts, as vpr writes them, for the fwrite that vpr's cost includes.
struct RowTexts {
  std::array<std::string, 4> lf, le, ld, in;
};
const RowTexts kTexts = [] {
  RowTexts all;
  for (std::size_t i = 0; i < 4; ++i) {
    all.lf[i] = valueio::format(kReals[i], "lf");
    all.le[i] = valueio::format(kReals[i], "le");
    all.ld[i] = valueio::format(kLongs[i], "ld");
    all.in[i] = valueio::format(kReals[i], "%.3lf in");
  }
  return all;
}();

void write_text(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), sink());
}

// format_to into a char array on the stack, its last character kept. Inlined, so that the
// literal's description is known to the compiler where format_to is called, as it is in the vpr
// rows and in a program that calls format_to with a literal.
template <typename Value>
[[gnu::always_inline]] inline void into_buffer(
    const Value& value, const valueio::format_text<std::type_identity_t<Value>>& text) {
  char buffer[64];
  const char* end = valueio::format_to(buffer, value, text);
  text_seen = end[-1];
}
// The format_to rows' own harness with no text made: the row's value fetched and a byte of it
// kept, as into_buffer keeps its text's last byte.
template <typename Value>
void value_kept(const Value& value) {
  if constexpr (std::is_same_v<Value, double>) {
    text_seen = static_cast<char>(std::bit_cast<std::uint64_t>(value));
  } else {
    text_seen = static_cast<char>(value);
  }
}
volatile double read_seen = 0;
volatile const char* read_end = nullptr;

// An answer as a text in memory, read by scan and by std::from_chars.
constexpr std::string_view kAnswer = "82.5";

// Answers for the prompts: the same line again and again.
std::FILE* answers(const std::string& line, long count) {
  std::string all;
  for (long i = 0; i < count; ++i) all += line;
  char* copy = static_cast<char*>(std::malloc(all.size() + 1));
  std::memcpy(copy, all.c_str(), all.size() + 1);
  return fmemopen(copy, all.size(), "r");
}

using Case = std::function<void(long)>;

const std::map<std::string, Case>& cases() {
  static const std::string lf_text = "lf";
  static const std::map<std::string, Case> all = {
      {"none", [](long) {}},
      {"vpr_lf", [](long i) { valueio::vpr("", kReals[i % 4], "lf", sink()); }},
      {"vpr_lf_string", [](long i) { valueio::vpr("", kReals[i % 4], lf_text, sink()); }},
      {"fmt_lf", [](long i) { with_fmt(FMT_COMPILE("{}"), kReals[i % 4]); }},
      {"fmt_runtime_lf", [](long i) { with_fmt_runtime("{}", kReals[i % 4]); }},
      {"floor_lf", [](long i) { with_floor(floors::lf, kReals[i % 4]); }},
      {"vpr_le", [](long i) { valueio::vpr("", kReals[i % 4], "le", sink()); }},
      {"fmt_le", [](long i) { with_fmt(FMT_COMPILE("{:e}"), kReals[i % 4]); }},
      {"fmt_runtime_le", [](long i) { with_fmt_runtime("{:e}", kReals[i % 4]); }},
      {"floor_le", [](long i) { with_floor(floors::le, kReals[i % 4]); }},
      {"vpr_ld", [](long i) { valueio::vpr("", kLongs[i % 4], "ld", sink()); }},
      {"fmt_ld", [](long i) { with_fmt(FMT_COMPILE("{}"), kLongs[i % 4]); }},
      {"fmt_runtime_ld", [](long i) { with_fmt_runtime("{}", kLongs[i % 4]); }},
      {"floor_ld", [](long i) { with_floor(floors::ld, kLongs[i % 4]); }},
      {"vpr_3lf_in", [](long i) { valueio::vpr("", kReals[i % 4], "%.3lf in", sink()); }},
      {"fmt_3lf_in", [](long i) { with_fmt(FMT_COMPILE("{:.3f} in"), kReals[i % 4]); }},
      {"fmt_runtime_3lf_in", [](long i) { with_fmt_runtime("{:.3f} in", kReals[i % 4]); }},
      {"floor_3lf_in", [](long i) { with_floor(floors::three_decimals_in, kReals[i % 4]); }},
      {"nplaces_lf", [](long i) { places_seen = valueio::nplaces(kReals[i % 4], "lf"); }},
      {"format_to_lf", [](long i) { into_buffer(kReals[i % 4], "lf"); }},
      {"format_to_le", [](long i) { into_buffer(kReals[i % 4], "le"); }},
      {"format_to_ld", [](long i) { into_buffer(kLongs[i % 4], "ld"); }},
      {"format_to_3lf_in", [](long i) { into_buffer(kReals[i % 4], "%.3lf in"); }},
      {"kept_real", [](long i) { value_kept(kReals[i % 4]); }},
      {"kept_long", [](long i) { value_kept(kLongs[i % 4]); }},
      {"format_lf", [](long i) { text_seen = valueio::format(kReals[i % 4], "lf").back(); }},
      {"format_1e300", [](long) { text_seen = valueio::format(1e300, "lf").back(); }},
      {"fwrite_lf", [](long i) { write_text(kTexts.lf[static_cast<std::size_t>(i % 4)]); }},
      {"fwrite_le", [](long i) { write_text(kTexts.le[static_cast<std::size_t>(i % 4)]); }},
      {"fwrite_ld", [](long i) { write_text(kTexts.ld[static_cast<std::size_t>(i % 4)]); }},
      {"fwrite_3lf_in", [](long i) { write_text(kTexts.in[static_cast<std::size_t>(i % 4)]); }},
      {"scan_82_5",
       [](long) {
         double value = 0;
         read_end = valueio::scan(kAnswer, value, "lf").ptr;
         read_seen = value;
       }},
      {"from_chars_82_5",
       [](long) {
         double value = 0;
         read_end = std::from_chars(kAnswer.data(), kAnswer.data() + kAnswer.size(), value).ptr;
         read_seen = value;
       }},
      {"vpr_wide", [](long i) { valueio::vpr("", kSpread[i % 4], "%09999ld", sink()); }},
      {"snprintf_wide",
       [](long i) {
         static char text[10001];
         std::snprintf(text, sizeof text, "%09999ld", static_cast<long>(kSpread[i % 4]));
         std::fputs(text, sink());
       }},
      {"vpr_255", [](long i) { valueio::vpr("", kReals[i % 4], "%250.1lf", sink()); }},
      {"vpr_13_digits", [](long) { valueio::vpr("", 1234567890123.0, "lf", sink()); }},
      {"vpr_16ld", [](long i) { valueio::vpr("", kSpread[i % 4], "%16ld", sink()); }},
      {"vpr_1e300", [](long) { valueio::vpr("", 1e300, "le", sink()); }},
  };
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string name = argv[1];
  const long count = std::strtol(argv[2], nullptr, 10);
  if (name == "vin" || name == "floor_vin" || name == "vin_long_line") {
    // A whole question: the prompt with its default, the read, the parse (of a 4 KB line, too).
    const std::string line =
        name == "vin_long_line" ? "82." + std::string(4096, '5') + "\n" : "82.5\n";
    std::FILE* in = answers(line, count);
    double angle = 0;
    for (long i = 0; i < count; ++i) {
      if (name == "floor_vin") {
        char text[256];
        std::fputs("Included angle of countersink [60 deg] ? ", sink());
        std::fflush(sink());
        if (std::fgets(text, sizeof text, in) == nullptr || std::sscanf(text, "%lf", &angle) != 1) {
          angle = 60.0;
        }
      } else {
        valueio::vin("Included angle of countersink", angle, "lf", 60.0, "deg", in, sink());
      }
    }
    return angle == 82.5 || name == "vin_long_line" ? 0 : 1;
  }
  const auto found = cases().find(name);
  if (found == cases().end()) return 2;
  for (long i = 0; i < count; ++i) found->second(i);
  return 0;
}
