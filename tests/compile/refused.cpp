// Each REFUSED case is a misuse that a string literal makes plain, and must not compile; with
// none defined, the file holds the calls that must compile.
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
#endif
  (void)a_double;
  (void)a_long;
}
