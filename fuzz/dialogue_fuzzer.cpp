// The whole dialogue on any standard input: it ends, in order, with both depths or the report.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "check.h"
#include "dialogue.h"

namespace {

using fuzz::require;

// A C stream that collects what is written to it.
class Collected {
 public:
  // Member order matters here: data_ and size_ are set to null and zero before open_memstream gets
  // their addresses, since file_ is declared after them.
  Collected() : file_(open_memstream(&data_, &size_)) {}
  ~Collected() {
    // The stream may still write to the buffer while it closes, so the buffer is freed only
    // afterwards.
    if (file_) std::fclose(file_);
    std::free(data_);
  }
  std::FILE* file() { return file_; }
  std::string text() {
    // open_memstream brings data_ and size_ up to date only on a flush or close.
    std::fflush(file_);
    return std::string(data_, size_);
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

// A mismatch leaves text as it was, so a caller can use this to test for an optional part.
bool take(std::string_view& text, std::string_view part) {
  if (!text.starts_with(part)) return false;
  text.remove_prefix(part.size());
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::FILE* in = fmemopen(input.data(), input.size(), "r");
  Collected out;
  Collected err;
  const int status = countersink::run_dialogue(in, out.file(), err.file());
  std::fclose(in);

  const std::string transcript = out.text();
  std::string_view rest = transcript;
  require(take(rest, "COUNTERSINK COMPUTATIONS\n\n"), "the title comes first");
  require(take(rest, "Included angle of countersink [60 deg] ? "), "the angle is asked once");
  // Each warning must be followed by both diameter prompts again, but not by the angle's.
  do {
    require(take(rest, "Drilled hole diameter [0.5 in] ? "), "the hole comes next");
    require(take(rest, "Desired countersink diameter [0.6 in] ? "), "then the countersink");
  } while (take(rest, "Whoops, csk diameter smaller than drilled hole diameter\n"));

  if (status == countersink::kNoDepthStatus) {
    require(rest.empty(), "no depth is shown when none exists");
    const std::string report = err.text();
    // The first line feed being the last character rules out a second line.
    require(report.starts_with("countersink: ") && report.ends_with(" deg\n") &&
                report.find('\n') == report.size() - 1,
            "one line on standard error says why");
    return 0;
  }
  require(status == 0 && err.text().empty(), "a run with depths succeeds quietly");
  require(take(rest, "\nDepth from initial contact with drilled hole = "), "the first depth");
  // The depths themselves are not checked, only the words around them: from "0.1 in\nDepth from
  // surface of work = 0.2 in", "0.2 in" is left.
  const std::size_t unit = rest.find(" in\nDepth from surface of work = ");
  require(unit != std::string_view::npos, "the second depth follows the first");
  rest.remove_prefix(unit + std::string_view(" in\nDepth from surface of work = ").size());
  require(rest.ends_with(" in") && rest.find('\n') == std::string_view::npos,
          "the run ends with the second depth and no line end");
  return 0;
}
