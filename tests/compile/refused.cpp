// Each REFUSED case is a misuse that a string literal makes plain, and must not compile; with
// none defined, the file holds the calls that must compile.
#include <valueio/fmt.h>
#include <valueio/valueio.h>

#include <cstdint>
#include <string>
#include <string_view>

void calls() {
  double a_double = 0;
  std::int32_t a_long = 0;
#if REFUSED == 1
  valueio::vpr("", 2.5, "d");
#elif REFUSED == 2
  valueio::vpr("", 2.5, "lf sec");
#elif REFUSED == 3
  valueio::vpr("", 2.5, "%lf %lf");
#elif REFUSED == 4
  valueio::vpr("", std::int32_t{5}, "d");
#elif REFUSED == 5
  valueio::vin("Count", a_double, "d", 2.0, "");
#elif REFUSED == 6
  valueio::vpr("", 2.5, "%n lf");
#elif REFUSED == 7
  valueio::vpr("", std::int16_t{1}, "%s d");
#elif REFUSED == 8
  valueio::vpr("", 2.5, "x");
#elif REFUSED == 9
  const char* text = "lf";
  valueio::vpr("", 2.5, text);  // a pointer is not a literal: it wants valueio::runtime()
#elif REFUSED == 10
  valueio::vpr("", 2.5, "%k lf");
#elif REFUSED == 11
  (void)valueio::format(2.5, "d");
#elif REFUSED == 12
  char text[32];
  valueio::format_to(text, 2.5, "%lu lf");
#elif REFUSED == 13
  (void)valueio::shown(std::int16_t{1}, "lf");
#elif REFUSED == 14
  (void)fmt::format("{:.3}", valueio::shown(2.5, "lf"));
#elif REFUSED == 15
  (void)valueio::format_to_n(static_cast<char*>(nullptr), 0, a_long, "%5.1f");
#elif REFUSED == 16
  (void)valueio::scan("1,500", a_double, "d");
#elif REFUSED == 17
  // The shown value would hold a reference to a string gone at the end of the statement.
  const auto held = valueio::shown(std::string("bolt"), "s");
  (void)held;
#elif REFUSED == 18
  const auto held = valueio::shown(2.5, std::string("%.3lf"));
  (void)held;
#elif REFUSED == 19
  valueio::vpr("n", 5L, "ld");  // a long is no type the library takes: the words list those
#elif REFUSED == 20
  long count = 0;
  valueio::vin("Count", count, "ld", 5.0, "");
#elif REFUSED == 21
  std::size_t size = 0;
  (void)valueio::scan("5", size, "lu");
#elif REFUSED == 22
  char* text = nullptr;
  (void)valueio::format(2.5, text);
#elif REFUSED == 23
  (void)valueio::formatted_size(2.5f, static_cast<const char*>("f"));
#else
  valueio::vpr("", 2.5, "lf");
  valueio::vpr("", std::int32_t{5}, "ld");
  valueio::vpr("", std::int32_t{5}, "Ld");
  valueio::vin("Count", a_long, "Ld", 5.0, "");
  valueio::vin("Angle", a_double, "lf", 60.0, "deg");
  valueio::vpr("", 2.5, std::string("d"));  // run-time texts are checked when they run
  constexpr std::string_view kText = "d";
  valueio::vpr("", 2.5, kText);
  const char* text = "x";
  valueio::vpr("", 2.5, valueio::runtime(text));
  static_assert(valueio::cf("lf") == 9 && valueio::cf("x") == -1);
  char cell[32];
  valueio::format_to(cell, a_long, "ld");
  (void)valueio::format("Angle", a_double, "lf deg");
  (void)fmt::format("{:*>12}", valueio::shown(a_double, "%.1lf"));
  (void)valueio::formatted_size(a_double, "le");
  constexpr valueio::parsed_format<double> kChecked("%8.3lf");
  static_assert(kChecked);
  (void)valueio::scan("1,500", a_long, "ld");
  // shown takes a named string, const or not, as its value and as its format text; a call that
  // uses its string at once takes a temporary one.
  const std::string name = "bolt";
  std::string three_decimals = "%.3lf";
  (void)valueio::shown(name, "s");
  (void)valueio::shown(three_decimals, std::string_view("s"));
  (void)valueio::shown(2.5, three_decimals);
  valueio::vpr("", std::string("bolt"), std::string("s"));
  (void)valueio::format(std::string("bolt"), "s");
  std::string scanned;
  (void)valueio::scan(std::string("bolt"), scanned, std::string("s"));
#endif
  (void)a_double;
  (void)a_long;
}
