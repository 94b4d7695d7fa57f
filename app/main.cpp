#include <cstdio>

#include "dialogue.h"
#include "terminal.h"

int main() {
  const countersink::TerminalSteps terminal{
      [] { countersink::scrinit(); },
      [] { countersink::tone(440, 100); },
  };
  const int status = countersink::run_dialogue(stdin, stdout, stderr, terminal);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs("countersink: cannot write to standard output\n", stderr);
    return countersink::kOutputFailedStatus;
  }
  return status;
}
