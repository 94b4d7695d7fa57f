// Asks for a hole count and a feed rate, and shows them back.
#include <valueio/valueio.h>

#include <cstdint>

int main() {
  std::int16_t holes = 0;
  double feed = 0;
  valueio::vin("Holes to countersink", holes, "d", 12.0, "");
  valueio::vin("Feed rate", feed, "lf", 0.002, "in/rev");
  valueio::vpr("\nHoles", holes, "d\n");
  valueio::vpr("Feed", feed, "lf in\n");  // "lf in/rev" would show "4 E-3": its "e" counts
  valueio::vpr("Spindle", 1234.5, "lf rpm\n");
  return 0;
}
