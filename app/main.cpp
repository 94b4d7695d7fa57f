#include <cstdio>
#include <new>

#include "dialogue.h"
#include "terminal.h"

namespace {

int run(const countersink::TerminalSteps& terminal) {
  int status;
  try {
    status = countersink::run_dialogue(stdin, stdout, stderr, terminal);
  } catch (const std::bad_alloc&) {
    std::fflush(stdout);
    std::fputs("countersink: out of memory\n", stderr);
    return countersink::kOutOfMemoryStatus;
  }
  // The status is that of the run's first failure: one that the dialogue reported stands, though
  // the output fails after it, which still says so.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs("countersink: cannot write to standard output\n", stderr);
    return status != 0 ? status : countersink::kOutputFailedStatus;
  }
  return status;
}

}  // namespace

int main() {
  // Standard input is asked about only for a screen: a run into a pipe or a file pays for
  // nothing it does not use.
  const bool screen = countersink::output_is_screen();
  const countersink::TerminalSteps terminal{
      [] { countersink::scrinit(); },
      [] { countersink::tone(440, 100); },
      screen ? countersink::answer_editor() : nullptr,
      screen,
      screen && countersink::input_is_terminal(),
  };
  const int status = run(terminal);
  // However the run ended, the terminal has its own mode back (a signal's end gives it back
  // itself).
  if (terminal.editor) terminal.editor->close();
  return status;
}
