// Asks for a hole count and a feed rate and shows them back; then sets the spindle speed, read
// back from its shown text, and the feed in the columns of a {fmt} table row; last, takes a
// countersink size from answers of its own, as a line editor would give them.
#include <fmt/format.h>
#include <valueio/fmt.h>
#include <valueio/valueio.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

// Answers kept in the program: each prompt is shown, and answered with the next one.
class KeptAnswers final : public valueio::line_source {
 public:
  valueio::source_line read_line(std::string_view prompt) override {
    fmt::print("{}{}\n", prompt, answer_);
    return {valueio::line_status::line, answer_};
  }
  void write(std::string_view text) override { fmt::print("{}", text); }

 private:
  std::string answer_ = "5/8";
};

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

  KeptAnswers answers;
  double size = 0;
  valueio::vin("Countersink", size, "lf", 0.5, "in", answers);
  valueio::vpr("Countersink", size, "lf in\n");
  return 0;
}
