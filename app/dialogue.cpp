#include "dialogue.h"

#include <valueio/arithmetic.h>
#include <valueio/printf_text.h>
#include <valueio/valueio.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace countersink {
namespace {

// Halves the angle and the diameters; also the default hole diameter.
constexpr double kHalf = 0.5;
// pi taken as 3.1415926535898, over 180: a few units in the last place above the nearest double
// to pi/180. Results are defined with this factor (an angle of 180 gives depths of -0.0000).
constexpr double kRadiansPerDegree = 0.017453292519943334;
static_assert(kRadiansPerDegree == 0x1.1DF46A2529D44p-6);  // the bits 0x3F91DF46A2529D44

constexpr double kDefaultAngle = 60.0;
constexpr double kDefaultCountersink = 0.6;

// The arithmetic of the depths, each step rounded once to a double and stored, so that x87's
// wider registers give the bits and the infinities that every other platform does.
double product(double a, double b) {
  return valueio::rounded_once(a, b, [](double x, double y) { return x * y; });
}
double quotient(double a, double b) {
  return valueio::rounded_once(a, b, [](double x, double y) { return x / y; });
}
double difference(double a, double b) {
  return valueio::rounded_once(a, b, [](double x, double y) { return x - y; });
}

// The questions, asked through the terminal's editor where there is one and on the streams
// otherwise; and whether the cursor then stands on the line of the question.
class Questions {
 public:
  Questions(std::FILE* in, std::FILE* out, const TerminalSteps& terminal)
      : in_(in), out_(out), terminal_(terminal) {}

  // False when the input could not be read; the question has its default then.
  bool ask(std::string_view question, double& value, double default_value, std::string_view unit) {
    if constexpr (kEditsAnswers) {
      if (terminal_.editor) {
        // The editor ends the screen line after a failed read: what it writes then fails after
        // the read did, as a hung-up terminal's screen does.
        output_failed_first_ = std::ferror(out_) != 0;
        valueio::vin(question, value, "lf", default_value, unit, *terminal_.editor);
        return terminal_.editor->read_error() == 0;
      }
    }
    valueio::vin(question, value, "lf", default_value, unit, in_, out_);
    // An answer is shown with its line end only where a keyboard's echo shows it; the end of the
    // input leaves the cursor after the question.
    mid_line_ = !terminal_.input_is_terminal || std::feof(in_) != 0;
    if (!std::ferror(in_)) return true;
    error_ = errno != 0 ? errno : EIO;
    // The question is written, and flushed, before its answer is read.
    output_failed_first_ = std::ferror(out_) != 0;
    return false;
  }

  // The error of the read that failed.
  int error() const { return terminal_.editor ? terminal_.editor->read_error() : error_; }
  // Whether the output had already failed when the read did.
  bool output_failed_first() const { return output_failed_first_; }

  // Ends the screen line where the cursor stands after a question, so that what the run writes
  // next starts a line of its own.
  void end_line() {
    if (terminal_.output_is_screen && mid_line_) std::fputs("\n", out_);
    mid_line_ = false;
  }

 private:
  std::FILE* in_;
  std::FILE* out_;
  const TerminalSteps& terminal_;
  int error_ = 0;
  bool mid_line_ = false;
  bool output_failed_first_ = false;
};

// A failure's one line on `err`, of its pieces, in one write (standard error is unbuffered), the
// pieces cut short where they would not fit a line.
void report(std::FILE* err, std::initializer_list<std::string_view> pieces) {
  char line[256];
  std::size_t size = 0;
  for (const std::string_view piece : pieces) {
    const std::size_t taken = std::min(piece.size(), sizeof line - 1 - size);
    std::memcpy(line + size, piece.data(), taken);
    size += taken;
  }
  line[size++] = '\n';
  std::fwrite(line, 1, size, err);
}

// An answer that could not be read: the question took its default, and the run ends here, with
// the status of the output's failure where that came first (the caller reports it).
int input_failed(Questions& questions, std::FILE* out, std::FILE* err) {
  questions.end_line();
  std::fflush(out);
  report(err, {"countersink: cannot read standard input: ", std::strerror(questions.error())});
  return questions.output_failed_first() ? kOutputFailedStatus : kInputFailedStatus;
}

// One line of the result, in one write: the label, the depth as "%.4lf" writes it in the "C"
// locale, with no "," between thousands, and the unit. The library's digits are glibc's printf's,
// rounding included, made the same on every platform and without printf's machinery, which the
// run needs for nothing else.
template <std::size_t N>
[[gnu::always_inline]] inline void write_depth(const char (&label)[N], double depth,
                                               std::FILE* out) {
  constexpr std::string_view kUnit = " in";
  constexpr int kDecimals = 4;
  char line[N - 1 + valueio::printf_fixed_size(kDecimals) + kUnit.size()];
  char* at = line;
  for (std::size_t i = 0; i < N - 1; ++i) *at++ = label[i];
  at = valueio::printf_fixed(depth, kDecimals, at);
  for (const char c : kUnit) *at++ = c;
  std::fwrite(line, 1, static_cast<std::size_t>(at - line), out);
}

}  // namespace

int run_dialogue(std::FILE* in, std::FILE* out, std::FILE* err, const TerminalSteps& terminal) {
  if (terminal.prepare_screen) terminal.prepare_screen();
  std::fputs("COUNTERSINK COMPUTATIONS\n\n", out);

  Questions questions(in, out, terminal);
  double angle = 0;
  if (!questions.ask("Included angle of countersink", angle, kDefaultAngle, "deg")) {
    return input_failed(questions, out, err);
  }
  const double tangent =
      valueio::stored(std::tan(product(product(angle, kHalf), kRadiansPerDegree)));

  double hole = 0;
  double countersink = 0;
  for (;;) {
    if (!questions.ask("Drilled hole diameter", hole, kHalf, "in") ||
        !questions.ask("Desired countersink diameter", countersink, kDefaultCountersink, "in")) {
      return input_failed(questions, out, err);
    }
    if (countersink > hole) break;
    std::fputs("Whoops, csk diameter smaller than drilled hole diameter\n", out);
    if (terminal.alert) terminal.alert();
  }

  const char* fault = nullptr;
  double contact_depth = 0;
  double surface_depth = 0;
  if (tangent == 0 || !std::isfinite(tangent)) {
    fault = "no depth exists";
  } else {
    contact_depth = quotient(product(difference(countersink, hole), kHalf), tangent);
    surface_depth = quotient(product(countersink, kHalf), tangent);
    // With finite diameters only an overflow makes a depth infinite.
    const bool finite_diameters = std::isfinite(hole) && std::isfinite(countersink);
    if (finite_diameters && !(std::isfinite(contact_depth) && std::isfinite(surface_depth))) {
      fault = "the depths are beyond the range of numbers";
    }
  }
  if (fault) {
    questions.end_line();
    std::fflush(out);
    // As "%g" writes it, but the same on every platform (a C library of Windows writes a
    // negative NaN "-nan(ind)").
    char digits[valueio::printf_general_size];
    const char* end = valueio::printf_general(angle, digits);
    const std::string_view shown_angle(digits, static_cast<std::size_t>(end - digits));
    report(err, {"countersink: ", fault, " for an included angle of ", shown_angle, " deg"});
    // Every question was written before the depths were worked out.
    return std::ferror(out) ? kOutputFailedStatus : kNoDepthStatus;
  }
  write_depth("\nDepth from initial contact with drilled hole = ", contact_depth, out);
  write_depth("\nDepth from surface of work = ", surface_depth, out);
  if (terminal.output_is_screen) std::fputs("\n", out);
  std::fflush(out);
  return 0;
}

}  // namespace countersink
