#include "dialogue.h"

#include <valueio/valueio.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace countersink {
namespace {

// Halves the angle and the diameters; also the default hole diameter.
constexpr double kHalf = 0.5;
// pi taken as 3.1415926535898, over 180: a few units in the last place above the nearest double
// to pi/180. Results are defined with this factor (an angle of 180 gives depths of -0.0000).
constexpr double kRadiansPerDegree = 0.017453292519943334;
static_assert(std::bit_cast<std::uint64_t>(kRadiansPerDegree) == 0x3F91DF46A2529D44);

constexpr double kDefaultAngle = 60.0;
constexpr double kDefaultCountersink = 0.6;

// An answer that could not be read: the question took its default, and the run ends here.
int input_failed(std::FILE* out, std::FILE* err) {
  const int error = errno;
  std::fflush(out);
  std::fprintf(err, "countersink: cannot read standard input: %s\n", std::strerror(error));
  return kInputFailedStatus;
}

}  // namespace

int run_dialogue(std::FILE* in, std::FILE* out, std::FILE* err, const TerminalSteps& terminal) {
  if (terminal.prepare_screen) terminal.prepare_screen();
  std::fputs("COUNTERSINK COMPUTATIONS\n\n", out);

  double angle = 0;
  valueio::vin("Included angle of countersink", angle, "lf", kDefaultAngle, "deg", in, out);
  if (std::ferror(in)) return input_failed(out, err);
  const double tangent = std::tan((angle * kHalf) * kRadiansPerDegree);

  double hole = 0;
  double countersink = 0;
  for (;;) {
    valueio::vin("Drilled hole diameter", hole, "lf", kHalf, "in", in, out);
    if (std::ferror(in)) return input_failed(out, err);
    valueio::vin("Desired countersink diameter", countersink, "lf", kDefaultCountersink, "in", in,
                 out);
    if (std::ferror(in)) return input_failed(out, err);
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
    contact_depth = ((countersink - hole) * kHalf) / tangent;
    surface_depth = (countersink * kHalf) / tangent;
    // With finite diameters only an overflow makes a depth infinite.
    const bool finite_diameters = std::isfinite(hole) && std::isfinite(countersink);
    if (finite_diameters && !(std::isfinite(contact_depth) && std::isfinite(surface_depth))) {
      fault = "the depths are beyond the range of numbers";
    }
  }
  if (fault) {
    std::fflush(out);
    // As "%g" writes it, but the same on every platform ("-nan" included).
    char shown_angle[32];
    const char* end = std::to_chars(shown_angle, shown_angle + sizeof shown_angle, angle,
                                    std::chars_format::general, 6)
                          .ptr;
    std::fprintf(err, "countersink: %s for an included angle of %.*s deg\n", fault,
                 static_cast<int>(end - shown_angle), shown_angle);
    return kNoDepthStatus;
  }
  std::fprintf(out, "\nDepth from initial contact with drilled hole = %.4lf in", contact_depth);
  std::fprintf(out, "\nDepth from surface of work = %.4lf in", surface_depth);
  std::fflush(out);
  return 0;
}

}  // namespace countersink
