// Asks for a hole count and a feed rate and shows them back; then sets the spindle speed, read
// back from its shown text, and the feed in the columns of a {fmt} table row.
#include <fmt/format.h>
#include <valueio/fmt.h>
#include <valueio/valueio.h>

#include <cstdint>
#include <string>
#include <system_error>

int main() {
  std::int16_t holes = 0;
  double feed = 0;
  valueio::vin("Holes to countersink", holes, "d", 12.0, "");
  valueio::vin("Feed rate", feed, "lf", 0.002, "in/rev");
  valueio::vpr("\nHoles", holes, "d\n");
  valueio::vpr("Feed", feed, "lf in\n");  // "lf in/rev" would show "4 E-3": its "e" counts

  const std::string spindle = valueio::format(1234.5, "lf");  // "1,234.5"
  double rpm = 0;
  if (valueio::scan(spindle, rpm, "lf").ec != std::errc{}) return 1;
  valueio::vpr("Spindle", rpm, "lf rpm\n");
  fmt::print("|{:>8}|{:<10}|\n", valueio::shown(holes, "d"), valueio::shown(feed, "lf in"));
  return 0;
}
